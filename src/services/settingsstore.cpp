#include "services/settingsstore.h"

#include "services/logging.h"
#include "services/services.h"

#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

#include <memory>

namespace tavo {

namespace {

QString asciiLower(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return result;
}

// Registry key names ignore case while file names do not, so every spelling of a key has to
// land in the same file: the organisation in lower case, the rest in upper case.
// "Software\pemu\TAVO64\Sub" gives organisation "pemu", application "TAVO64", group "SUB".
struct KeyPlace {
    QString organisation;
    QString application;
    QString group;
    bool valid = false;
};

KeyPlace placeOf(const QString& key) {
    QStringList parts = key.split(u'\\', Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().compare(u"software", Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    KeyPlace place;
    if (parts.isEmpty())
        return place;
    place.organisation = asciiLower(parts.takeFirst());
    if (!parts.isEmpty())
        place.application = AsciiUpper(parts.takeFirst());
    place.group = AsciiUpper(parts.join(u'/'));
    place.valid = true;
    return place;
}

std::unique_ptr<QSettings> openSettings(const KeyPlace& place) {
#ifdef Q_OS_WIN
    const auto format = QSettings::NativeFormat;
#else
    const auto format = QSettings::IniFormat;
#endif
    auto settings = std::make_unique<QSettings>(format, QSettings::UserScope, place.organisation,
                                                place.application);
    if (!place.group.isEmpty())
        settings->beginGroup(place.group);
    return settings;
}

} // namespace

QString AsciiUpper(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return result;
}

QString AppRegKey() {
    return QStringLiteral("Software\\pemu\\") + AsciiUpper(GetAppName());
}

QString ReadRegString(const QString& Key, const QString& Name) {
    const KeyPlace place = placeOf(Key);
    if (!place.valid || Name.isEmpty())
        return QString();
    const auto settings = openSettings(place);
    const QVariant value = settings->value(Name);
    if (!value.isValid())
        return QString();
    // A value entered by hand as a number, raw bytes or a list is not one of ours.
    if (value.metaType().id() != QMetaType::QString) {
        qCWarning(lcServices) << "setting" << Key << Name << "is not text; ignored";
        return QString();
    }
    return value.toString();
}

bool WriteRegString(const QString& Key, const QString& Name, const QString& Value) {
    const KeyPlace place = placeOf(AsciiUpper(Key));
    if (!place.valid || Name.isEmpty())
        return false;
    const auto settings = openSettings(place);
    if (!settings->isWritable()) {
        qCWarning(lcServices) << "settings not writable:" << settings->fileName();
        return false;
    }
    settings->setValue(Name, Value);
    settings->sync();
    if (settings->status() != QSettings::NoError) {
        qCWarning(lcServices) << "settings not stored:" << settings->fileName()
                              << settings->status();
        return false;
    }
    return true;
}

int RegStringToInt(const QString& text, int Default) {
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch())
        return Default;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : Default;
}

int ReadRegInt(const QString& Key, const QString& Name, int Default) {
    return RegStringToInt(ReadRegString(Key, Name), Default);
}

TSwitchSettings ReadSwitchSettings(const QString& Key) {
    TSwitchSettings s;
    s.hints = ReadRegInt(Key, QLatin1String(regname::Hints), regdefault::Hints);
    s.insects = ReadRegInt(Key, QLatin1String(regname::Insects), regdefault::Insects);
    s.hints = ReadRegInt(Key, QLatin1String(regname::Hints), regdefault::Hints);
    s.sound = ReadRegInt(Key, QLatin1String(regname::Sound), regdefault::Sound);
    s.voice = ReadRegInt(Key, QLatin1String(regname::Voice), regdefault::Voice);
    return s;
}

} // namespace tavo
