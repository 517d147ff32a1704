// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The name entry dialog: a small borderless window on a blue gradient with a heading, an edit
// box for up to 12 characters, "ok" and "Abbruch". It asks the player for the name that goes
// into the leaderboard.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

namespace tavo {

class TGlassButton;
class TGradientPanel;
class TWindowMover;

class TEingabeForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 284;
    static constexpr int kClientHeight = 169;
    static constexpr int kMaxNameLength = 12;

    explicit TEingabeForm(QWidget* parent = nullptr);

    // Shows the dialog modally, centred on `mainWindow` while that is visible (else on the
    // screen), and returns the trimmed text entered, or empty when the player cancelled.
    // aParameter "PUNKTE" asks for a leaderboard name, aParameter2 being the score text
    // ("1250 Punkten"); an unknown aParameter is reported and answered as cancelled.
    static QString GetEingabewert(const QString& aParameter, const QString& aParameter2,
                                  QWidget* mainWindow = nullptr);

    // The parts of the dialog.
    QLabel* lb_hs = nullptr;
    QLineEdit* edt_name = nullptr;
    TGlassButton* btn_ok = nullptr;
    TGlassButton* btn_cancel = nullptr;
    QLabel* lb_1 = nullptr;
    QWidget* p_hs = nullptr;
    TGradientPanel* Shader0 = nullptr;

    void btn_okClick();
    void btn_cancelClick();

    QString FCaption;
    QString FParameter;
    QString FParameter2;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    bool FormKeyDown(int key);

    TWindowMover* fMover = nullptr;
    bool fActivated = false;
};

} // namespace tavo
