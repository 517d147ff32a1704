// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>

class QWidget;

namespace tavo {

// The built-in skins. Each is one Qt style sheet under :/skins/ whose
// `SkinPalette { role: colour; ... }` block carries its palette; applying a
// skin sets the application's style sheet and palette, so the main window and
// every side dialog restyle at once.
//
// What the sheets select on, and what windows must therefore provide:
// - the object names of the main window's controls (#FrmTavo64, #p_top,
//   #p_karten, #p_menue, #btn_menue, #lb_punkte, ...), with the controls
//   parented as the main window lays them out (labels and frames of the board
//   are children of #p_karten, the menu buttons of #p_menue);
// - dynamic properties, set with the helpers below (which restyle at once):
//     skinColor  the text in SkinColor() (the menu button always, the menu
//                buttons and board labels under "Deep (internal)");
//     flash      on #p_karten: the board in its flash colour (102, 205, 170);
//     alarm      on #lb_mischen: the skin's warning colour for its text.
// Custom QWidget subclasses paint a skin background only with
// Qt::WA_StyledBackground; a widget's own style sheet beats the skin whatever
// its selectors. Class rules give labels no backgrounds or frames, so picture
// labels on the board stay bare.
class TSkinManager : public QObject {
    Q_OBJECT

public:
    // Starts with the design-time skin "Deep (internal)" and applies it when
    // a QApplication runs.
    explicit TSkinManager(QObject* parent = nullptr);

    // The built-in skins in their fixed order; a stored skin index points here.
    static QStringList SkinNames();
    static QString DesignTimeSkin();
    // The light blue (149, 202, 255) of the menu button and, under
    // "Deep (internal)", of the menu buttons and board labels.
    static QColor SkinColor();
    // The board's flash colour when no move is left.
    static QColor FlashColor();

    QString SkinName() const { return fSkinName; }
    // Applies a built-in skin to the whole application and signals a change of
    // name. An unknown name (or one whose sheet cannot be read) changes nothing
    // and returns false.
    bool setSkinName(const QString& name);

    // The next index when stepping through `count` skins: 0, 1, ..., count-1,
    // 0, ...; an index outside the list leads to 0; -1 when there is none.
    static int nextSkinIndex(int current, int count);

    // A built-in skin's complete style sheet (its own rules followed by the
    // property rules above) and its palette; empty text and the application's
    // current palette for an unknown name.
    static QString styleSheet(const QString& name);
    static QPalette palette(const QString& name);
    // The resource file of a built-in skin; empty for an unknown name.
    static QString resourcePath(const QString& name);

    static void setSkinColored(QWidget* widget, bool on);
    static void setFlash(QWidget* board, bool on);
    static void setAlarm(QWidget* label, bool on);

signals:
    void skinChanged(const QString& name);

private:
    QString fSkinName;
};

} // namespace tavo
