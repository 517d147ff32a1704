// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace tavo {

class TCKMultimediaTimer;

// Whether a window can be seen: shown and not minimised. Timers that only
// animate what is on the screen (the insect, the blinking label, the eyes)
// pause while it cannot be seen and resume after, so a hidden game costs no
// wakeups for them.
class TWindowVisibility : public QObject {
    Q_OBJECT

public:
    explicit TWindowVisibility(QWidget* window);

    bool onScreen() const { return fOnScreen; }
    // `timer` pauses while the window cannot be seen.
    void pauseWhileHidden(TCKMultimediaTimer* timer);

signals:
    void onScreenChanged(bool onScreen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();

    QWidget* fWindow;
    bool fOnScreen = false;
    QList<QPointer<TCKMultimediaTimer>> fTimers;
};

} // namespace tavo
