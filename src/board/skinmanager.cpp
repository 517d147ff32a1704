// SPDX-License-Identifier: GPL-3.0-or-later
#include "skinmanager.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

#include <array>
#include <utility>

// Q_INIT_RESOURCE must be called from the global namespace; the sheets live in
// a static library that nothing else would pull in.
static void initSkinResources() {
    Q_INIT_RESOURCE(skins);
}

namespace tavo {

namespace {

struct BuiltInSkin {
    const char* name;
    const char* file; // under :/skins/
};

constexpr std::array<BuiltInSkin, 12> kSkins = {{
    {"UnderWater (internal)", "UnderWater.qss"},
    {"Deep (internal)", "Deep.qss"},
    {"Emerald (internal)", "Emerald.qss"},
    {"FlamingHeart (internal)", "FlamingHeart.qss"},
    {"Golden (internal)", "Golden.qss"},
    {"HeroesStyle (internal)", "HeroesStyle.qss"},
    {"KaraKum (internal)", "KaraKum.qss"},
    {"MacOS2 (internal)", "MacOS2.qss"},
    {"Moonlight (internal)", "Moonlight.qss"},
    {"Retro (internal)", "Retro.qss"},
    {"wallofbrigs (internal)", "wallofbrigs.qss"},
    {"Wood (internal)", "Wood.qss"},
}};

const char* const kDesignTimeSkin = "Deep (internal)";

// Controls whose text may be drawn in the skin colour, by their parent panel.
// The rules name parent and control so that they outrank the skins' own
// colour rules, which use at most two plain ID selectors.
constexpr std::array<std::pair<const char*, const char*>, 19> kSkinColoured = {{
    {"p_top", "btn_menue"},          {"p_menue", "btn_new"},     {"p_menue", "btn_stufe1"},
    {"p_menue", "btn_stufe2"},       {"p_menue", "btn_stufe3"},  {"p_menue", "btn_update"},
    {"p_menue", "btn_exit"},         {"p_karten", "lb_mischen"}, {"p_karten", "lb_punkte"},
    {"p_karten", "lb_gesamtpunkte"}, {"p_karten", "lb_zug"},     {"p_karten", "lb_time"},
    {"p_karten", "lb_bonus"},        {"p_karten", "lb_bester"},  {"p_karten", "lb_datum"},
    {"p_karten", "lb_bp"},           {"p_karten", "lb_midi"},    {"p_karten", "btn_prev"},
    {"p_karten", "btn_next"},
}};

// Palette keys of the SkinPalette block; "alarm" is the skin's own extra.
constexpr std::array<std::pair<const char*, QPalette::ColorRole>, 18> kRoles = {{
    {"window", QPalette::Window},
    {"window-text", QPalette::WindowText},
    {"base", QPalette::Base},
    {"alternate-base", QPalette::AlternateBase},
    {"text", QPalette::Text},
    {"button", QPalette::Button},
    {"button-text", QPalette::ButtonText},
    {"bright-text", QPalette::BrightText},
    {"highlight", QPalette::Highlight},
    {"highlighted-text", QPalette::HighlightedText},
    {"tooltip-base", QPalette::ToolTipBase},
    {"tooltip-text", QPalette::ToolTipText},
    {"link", QPalette::Link},
    {"link-visited", QPalette::LinkVisited},
    {"placeholder-text", QPalette::PlaceholderText},
    {"light", QPalette::Light},
    {"mid", QPalette::Mid},
    {"dark", QPalette::Dark},
}};

const BuiltInSkin* findSkin(const QString& name) {
    for (const BuiltInSkin& skin : kSkins) {
        if (name == QLatin1String(skin.name))
            return &skin;
    }
    return nullptr;
}

QString readSheet(const QString& name) {
    const QString path = TSkinManager::resourcePath(name);
    if (path.isEmpty())
        return {};
    initSkinResources();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The key: colour pairs of the sheet's SkinPalette block.
QList<std::pair<QString, QColor>> paletteEntries(const QString& sheet) {
    static const QRegularExpression block(QStringLiteral("SkinPalette\\s*\\{([^}]*)\\}"));
    QList<std::pair<QString, QColor>> entries;
    const QRegularExpressionMatch match = block.match(sheet);
    if (!match.hasMatch())
        return entries;
    const QStringList declarations = match.captured(1).split(QLatin1Char(';'));
    for (const QString& declaration : declarations) {
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QColor colour = QColor::fromString(declaration.mid(colon + 1).trimmed());
        if (colour.isValid())
            entries.append({declaration.left(colon).trimmed(), colour});
    }
    return entries;
}

QColor blend(const QColor& a, const QColor& b, qreal t) {
    // QColor keeps float channels; the mix is worked out in qreal and rounded once.
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t));
}

QString colourText(const QColor& c) {
    return QStringLiteral("rgb(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The rules every skin shares: the skin colour, the board's flash and the
// warning colour of the reshuffle label.
QString propertyRules(const QColor& alarm) {
    QStringList selectors;
    for (const auto& [parent, control] : kSkinColoured)
        selectors << QStringLiteral("#%1 #%2[skinColor=\"true\"]")
                         .arg(QLatin1String(parent), QLatin1String(control));
    selectors << QStringLiteral("*[skinColor=\"true\"]");
    return QStringLiteral("\n/* Shared property rules */\n") +
           selectors.join(QStringLiteral(",\n")) + QStringLiteral(" { color: ") +
           colourText(TSkinManager::SkinColor()) +
           QStringLiteral("; }\n#p_karten[flash=\"true\"] { background: ") +
           colourText(TSkinManager::FlashColor()) +
           QStringLiteral("; border-image: none; }\n"
                          "#p_karten #lb_mischen[alarm=\"true\"] { color: ") +
           colourText(alarm) + QStringLiteral("; }\n");
}

void setSkinProperty(QWidget* widget, const char* property, bool on) {
    if (!widget || widget->property(property).toBool() == on)
        return;
    widget->setProperty(property, on);
    // Property selectors are only matched when the widget is polished.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

} // namespace

TSkinManager::TSkinManager(QObject* parent)
    : QObject(parent), fSkinName(QLatin1String(kDesignTimeSkin)) {
    const QString sheet = styleSheet(fSkinName);
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && !sheet.isEmpty()) {
        // The skins are drawn over Fusion on every platform: it honours the
        // palette for whatever a sheet leaves to the style.
        if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
            QApplication::setStyle(fusion);
        QApplication::setPalette(palette(fSkinName));
        app->setStyleSheet(sheet);
    }
}

QStringList TSkinManager::SkinNames() {
    QStringList names;
    for (const BuiltInSkin& skin : kSkins)
        names << QLatin1String(skin.name);
    return names;
}

QString TSkinManager::DesignTimeSkin() {
    return QLatin1String(kDesignTimeSkin);
}

QColor TSkinManager::SkinColor() {
    return QColor(149, 202, 255);
}

QColor TSkinManager::FlashColor() {
    return QColor(102, 205, 170);
}

bool TSkinManager::setSkinName(const QString& name) {
    if (!findSkin(name))
        return false;
    const QString sheet = styleSheet(name);
    if (sheet.isEmpty())
        return false;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // The same skin again is applied only when someone else restyled the
    // application meanwhile.
    if (app && app->styleSheet() != sheet) {
        // Palette first: the sheet's polish reads it for everything it leaves out.
        QApplication::setPalette(palette(name));
        app->setStyleSheet(sheet);
    }
    if (name == fSkinName)
        return true;
    fSkinName = name;
    emit skinChanged(name);
    return true;
}

int TSkinManager::nextSkinIndex(int current, int count) {
    if (count <= 0)
        return -1;
    return current >= 0 && current < count - 1 ? current + 1 : 0;
}

QString TSkinManager::resourcePath(const QString& name) {
    const BuiltInSkin* skin = findSkin(name);
    return skin ? QStringLiteral(":/skins/") + QLatin1String(skin->file) : QString();
}

QString TSkinManager::styleSheet(const QString& name) {
    const QString sheet = readSheet(name);
    if (sheet.isEmpty())
        return {};
    QColor alarm(128, 0, 0);
    for (const auto& [key, colour] : paletteEntries(sheet)) {
        if (key == QLatin1String("alarm"))
            alarm = colour;
    }
    return sheet + propertyRules(alarm);
}

QPalette TSkinManager::palette(const QString& name) {
    const QList<std::pair<QString, QColor>> entries = paletteEntries(readSheet(name));
    if (entries.isEmpty())
        return QPalette();
    QColor window(Qt::lightGray);
    QColor button(Qt::lightGray);
    for (const auto& [key, colour] : entries) {
        if (key == QLatin1String("window"))
            window = colour;
        else if (key == QLatin1String("button"))
            button = colour;
    }
    // Start from the two-colour palette, which derives the bevel shades.
    QPalette result(button, window);
    for (const auto& [key, colour] : entries) {
        for (const auto& [roleKey, role] : kRoles) {
            if (key == QLatin1String(roleKey))
                result.setColor(role, colour);
        }
    }
    // Disabled text halfway to its background: readable as disabled.
    const std::array<std::pair<QPalette::ColorRole, QPalette::ColorRole>, 3> textOn = {{
        {QPalette::WindowText, QPalette::Window},
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
    }};
    for (const auto& [text, background] : textOn)
        result.setColor(QPalette::Disabled, text,
                        blend(result.color(QPalette::Active, text),
                              result.color(QPalette::Active, background), 0.5));
    return result;
}

void TSkinManager::setSkinColored(QWidget* widget, bool on) {
    setSkinProperty(widget, "skinColor", on);
}

void TSkinManager::setFlash(QWidget* board, bool on) {
    setSkinProperty(board, "flash", on);
}

void TSkinManager::setAlarm(QWidget* label, bool on) {
    setSkinProperty(label, "alarm", on);
}

} // namespace tavo
