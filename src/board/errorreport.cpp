// SPDX-License-Identifier: GPL-3.0-or-later
#include "errorreport.h"

#include "services/services.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace tavo {

void ShowErrorReport(const QString& message, QWidget* owner) {
    // The message handler has no kind for errors: the one in place, if any, is
    // asked as for a plain message.
    const TMessageHandler handler = SetMessageHandler({});
    SetMessageHandler(handler);
    if (handler || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        ShowMessage(message, owner);
        return;
    }
    QString shown = message;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(owner ? owner : QApplication::activeWindow());
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(GetAppName());
    box.setTextFormat(Qt::PlainText); // an error's text is never markup
    box.setText(shown);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace tavo
