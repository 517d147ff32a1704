// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/eingabeform.h"

#include "services/glassbutton.h"
#include "services/gradientpanel.h"
#include "services/services.h"
#include "services/windowmover.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace tavo {

namespace {

// Navy draws the texts; the two shader colours and the step count are handed to the gradient
// panel.
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kShaderStart(0xD1, 0xE1, 0xFA);
const QColor kShaderEnd(0x33, 0x5E, 0xA8);
constexpr int kShaderSteps = 100;

// Labels break lines at "\n"; the dialog's texts are written with "\r\n".
QString shown(QString text) {
    // Labels break lines at "\n", so each "\r\n" becomes one "\n".
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Both palette roles are set because labels draw with WindowText and line edits with Text, so one
// helper serves both.
void makeBoldNavy(QWidget* widget) {
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, kNavy);
    palette.setColor(QPalette::Text, kNavy);
    widget->setPalette(palette);
}

} // namespace

TEingabeForm::TEingabeForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("EingabeForm"));
    // The fixed size matches the absolute pixel geometry of the children below; no layout manager
    // is used.
    setFixedSize(kClientWidth, kClientHeight);
    // The gradient covers the whole window; nothing of the window's own background shows.
    setAttribute(Qt::WA_NoSystemBackground);

    // p_hs fills the dialog and carries the gradient panel, which in turn parents every visible
    // control.
    p_hs = new QWidget(this);
    p_hs->setObjectName(QStringLiteral("p_hs"));
    p_hs->setGeometry(rect());
    Shader0 = new TGradientPanel(p_hs, kShaderStart, kShaderEnd, kShaderSteps);
    Shader0->setObjectName(QStringLiteral("Shader0"));
    Shader0->setGeometry(p_hs->rect());

    lb_hs = new QLabel(Shader0);
    lb_hs->setObjectName(QStringLiteral("lb_hs"));
    lb_hs->setGeometry(3, 0, 278, 44);
    lb_hs->setAlignment(Qt::AlignCenter);
    makeBoldNavy(lb_hs);

    edt_name = new QLineEdit(Shader0);
    edt_name->setObjectName(QStringLiteral("edt_name"));
    edt_name->setGeometry(30, 40, 216, 24);
    makeBoldNavy(edt_name);

    btn_ok = new TGlassButton(Shader0, QStringLiteral("ok"), QRect(32, 82, 75, 25));
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_cancel = new TGlassButton(Shader0, QStringLiteral("Abbruch"), QRect(176, 82, 75, 25));
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    // Both buttons get a bold version of their own font.
    for (TGlassButton* b : {btn_ok, btn_cancel}) {
        QFont font = b->font();
        font.setBold(true);
        b->setFont(font);
    }
    connect(btn_ok, &QAbstractButton::clicked, this, &TEingabeForm::btn_okClick);
    connect(btn_cancel, &QAbstractButton::clicked, this, &TEingabeForm::btn_cancelClick);

    lb_1 = new QLabel(Shader0);
    lb_1->setObjectName(QStringLiteral("lb_1"));
    lb_1->setGeometry(3, 116, 278, 44);
    lb_1->setAlignment(Qt::AlignCenter);
    makeBoldNavy(lb_1);

    // The dialog sees every key before its controls do.
    installEventFilter(this);
    // Only children existing at this point get the filter. A widget added later would not route
    // its keys through FormKeyDown.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    // The dialog, the gradient panel and the heading are registered as handles; the edit box and
    // buttons are not.
    fMover = new TWindowMover(this, Qt::LeftButton | Qt::RightButton, Qt::LeftButton);
    for (QWidget* handle : {static_cast<QWidget*>(this), static_cast<QWidget*>(Shader0),
                            static_cast<QWidget*>(lb_hs)})
        fMover->addHandle(handle);

    FCaption.clear();
    FParameter.clear();
    FParameter2.clear();
}

QString TEingabeForm::GetEingabewert(const QString& aParameter, const QString& aParameter2,
                                     QWidget* mainWindow) {
    // The form lives on the stack without a parent and is destroyed when this returns.
    TEingabeForm form;
    form.lb_1->clear();
    form.lb_hs->setText(shown(QStringLiteral("Eintrag in die Bestenliste\r\n"
                                             "Bitte den Namen eingeben!")));
    // Stored before exec because FormActivate reads them on the first show, which happens inside
    // exec.
    form.FParameter = aParameter;
    form.FParameter2 = aParameter2;
    CentreWindow(&form, mainWindow);
    // Anything but acceptance, including the invalid-parameter path, gives an empty string.
    if (form.exec() == QDialog::Accepted)
        return TrimStr(form.FCaption);
    return QString();
}

void TEingabeForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show runs FormActivate, so showing the dialog again does not clear the name
    // typed.
    if (!fActivated) {
        fActivated = true;
        FormActivate();
    }
}

void TEingabeForm::FormActivate() {
    // Matched after trimming and ignoring case, so " punkte " counts too. With FParameter2 "1250
    // Punkten" the heading reads "Du kannst dich mit 1250 Punkten" over "in die Bestenliste
    // eintragen!"; an empty score gives the shorter text.
    if (TrimStr(FParameter).compare(u"PUNKTE", Qt::CaseInsensitive) == 0) {
        if (TrimStr(FParameter2).isEmpty())
            lb_hs->setText(
                shown(QStringLiteral("Du kannst dich in die\r\nBestenliste eintragen!")));
        else
            lb_hs->setText(shown(QStringLiteral("Du kannst dich mit ") + FParameter2 +
                                 QStringLiteral("\r\nin die Bestenliste eintragen!")));
        edt_name->show();
        edt_name->clear();
        edt_name->setEchoMode(QLineEdit::Normal);
        // Typing is limited to 12 characters, and focus goes to the box only when it can take
        // input.
        edt_name->setMaxLength(kMaxNameLength);
        if (edt_name->isEnabled())
            edt_name->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    // Reported once the dialog runs its own event loop, so that closing it ends that loop.
    QTimer::singleShot(0, this, [this] {
        // The info box is modal over this dialog; once it closes, the dialog is rejected, so
        // GetEingabewert returns an empty string.
        ShowInfo(QStringLiteral("Ungültiger Parameter!"), this);
        btn_cancelClick();
    });
}

void TEingabeForm::btn_okClick() {
    // The trimmed text is kept in FCaption before accept, so it outlives the edit box.
    FCaption = TrimStr(edt_name->text());
    accept();
}

void TEingabeForm::btn_cancelClick() {
    // Cancelling clears both the caption and the box, so no earlier text is returned.
    FCaption.clear();
    edt_name->clear();
    reject();
}

bool TEingabeForm::FormKeyDown(int key) {
    // Return or keypad Enter confirms and Escape cancels. Returning true consumes the key, so
    // neither the focused control nor QDialog's own key handling sees it.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        btn_okClick();
        return true;
    case Qt::Key_Escape:
        btn_cancelClick();
        return true;
    default:
        return false;
    }
}

bool TEingabeForm::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses aimed at widgets in this window are handled, so Return confirms even while
    // the Abbruch button has focus.
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this)
            return FormKeyDown(static_cast<QKeyEvent*>(event)->key());
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tavo
