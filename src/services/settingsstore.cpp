// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/settingsstore.h"

#include "services/gamesettings.h"
#include "services/logging.h"
#include "services/services.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

#include <map>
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

QString valuePath(const KeyPlace& place, const QString& name) {
    return place.group.isEmpty() ? name : place.group + u'/' + name;
}

#ifndef Q_OS_WIN
// The folder of the user's INI files, wherever QSettings::setPath has put it: a settings object
// of an organisation alone names its file directly inside that folder. Only that small file is
// looked at, never the program's own.
QString userIniFolder() {
    const QSettings probe(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("pemu"));
    return QFileInfo(probe.fileName()).absolutePath();
}

QString iniFileOf(const KeyPlace& place) {
    const QString org = userIniFolder() + u'/' + place.organisation;
    return (place.application.isEmpty() ? org : org + u'/' + place.application) +
           QStringLiteral(".ini");
}
#endif

// One settings file (on Windows one registry key), opened once for the whole run and read
// again only when it has changed on disk: reading it for every value and every write costs
// seconds when it is large. A file the game cannot use — larger than any file of its own, or
// not readable as settings — is left untouched: its values read as missing and every write
// fails.
class SettingsFile {
public:
    // Path is the INI file (unused on Windows).
    SettingsFile(const KeyPlace& place, const QString& path) : place_(place), path_(path) {
        open();
    }

    QVariant value(const QString& name) {
        refresh();
        return settings_ ? settings_->value(name) : QVariant();
    }

    bool setValue(const QString& name, const QString& value) {
        refresh();
        if (!settings_)
            return false;
        if (!settings_->isWritable()) {
            qCWarning(lcServices) << "settings not writable:" << settings_->fileName();
            return false;
        }
        settings_->setValue(name, value);
        settings_->sync();
        if (settings_->status() != QSettings::NoError) {
            qCWarning(lcServices) << "settings not stored:" << settings_->fileName()
                                  << settings_->status();
            // QSettings keeps reporting its first error: the next write opens the file afresh.
            settings_.reset();
            return false;
        }
        remember();
        return true;
    }

private:
    void refresh() {
        if (changedOnDisk() || (!settings_ && !refused_))
            open();
    }

    void open() {
        settings_.reset();
        refused_ = false;
#ifdef Q_OS_WIN
        settings_ = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                place_.organisation, place_.application);
#else
        remember();
        if (seen_.size > kMaxSettingsFileBytes) {
            qCWarning(lcServices) << "settings file" << path_ << "has" << seen_.size
                                  << "bytes, more than any of the game's: left unread and "
                                     "untouched, defaults apply";
            refused_ = true;
            return;
        }
        // Named by its file, so nothing is read before its size is known, and no file of
        // another scope is merged in (a user's registry key has none either).
        auto settings = std::make_unique<QSettings>(path_, QSettings::IniFormat);
        // Parsing every section now finds what Qt cannot read; a write would replace such a
        // file with the little it understood.
        settings->allKeys();
        if (settings->status() == QSettings::FormatError) {
            qCWarning(lcServices) << "settings file" << path_
                                  << "is not readable as settings: left untouched, defaults "
                                     "apply";
            refused_ = true;
            return;
        }
        settings_ = std::move(settings);
#endif
    }

    // What tells a change on disk: size (-1: no file) and time of the last change.
    struct Stamp {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Stamp&) const = default;
    };

    Stamp stampNow() const {
#ifdef Q_OS_WIN
        return Stamp();
#else
        const QFileInfo file(path_);
        return file.exists() ? Stamp{file.size(), file.lastModified()} : Stamp();
#endif
    }

    bool changedOnDisk() const {
        return stampNow() != seen_;
    }
    void remember() {
        seen_ = stampNow();
    }

    KeyPlace place_;
    QString path_;
    std::unique_ptr<QSettings> settings_;
    bool refused_ = false; // left alone until it changes on disk
    Stamp seen_;
};

// The settings files open in this run, by file (on Windows by key).
using OpenFiles = std::map<QString, std::unique_ptr<SettingsFile>>;

OpenFiles& openFiles() {
    static OpenFiles files;
    // Closed with the application, while Qt's own bookkeeping of settings files still exists.
    static const bool closeAtExit = [] {
        qAddPostRoutine([] { openFiles().clear(); });
        return true;
    }();
    Q_UNUSED(closeAtExit);
    return files;
}

SettingsFile& settingsFileOf(const KeyPlace& place) {
#ifdef Q_OS_WIN
    const QString path;
    const QString id = place.organisation + u'\\' + place.application;
#else
    const QString path = iniFileOf(place);
    const QString& id = path;
#endif
    std::unique_ptr<SettingsFile>& file = openFiles()[id];
    if (!file)
        file = std::make_unique<SettingsFile>(place, path);
    return *file;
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
    const QVariant value = settingsFileOf(place).value(valuePath(place, Name));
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
    return settingsFileOf(place).setValue(valuePath(place, Name), Value);
}

int RegStringToInt(const QString& text, int Default) {
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch())
        return Default;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : Default;
}

} // namespace tavo
