// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Program and machine information, resources, dialogs, waiting and small text routines.
// Everything here runs on the user-interface thread.

#include <QString>

#include <chrono>
#include <functional>
#include <stdexcept>

class QByteArray;
class QDateTime;
class QPixmap;
class QWidget;

namespace tavo {

// Raised by the routines below that cannot deliver what was asked for; carries a German text.
class EServiceError : public std::runtime_error {
public:
    explicit EServiceError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// ---- Program and machine information ------------------------------------------------------

// File name of the running executable without its extension ("Tavo64").
QString GetAppName();
// The program's version as four numbers joined by "." ("1.5.9.0").
QString GetAppVersion();
// The user's temporary folder, ending with the platform's path separator.
QString GetTempDir();
// Path with "\" appended unless it is empty or already ends with "\".
QString AddTrailingBackslash(const QString& Path);
// True on a 64-bit operating system (whatever the build of this program).
bool IsWindows64();
// Kind of executable file: 0 unreadable, 1 not an executable, 2 32-bit program, 3 DOS program,
// 4 16-bit Windows program, 5 PIF file, 7 16-bit OS/2 program, 8 64-bit program.
int GetExeType(const QString& FileName);
// Operating system name and its short version: "<name> (Vers. <version>)".
QString GetWindowsName();
// "<productName> (Vers. <productVersion>)"; the name alone when the version is empty or
// "unknown"; "unbekannte OS Version" without a name.
QString FormatWindowsName(const QString& productName, const QString& productVersion);
// Processor model with runs of spaces folded; "undefiniert" when unknown.
QString GetProcessorName();
// Program line and system line, joined by "\r\n".
QString GetProgramInfoText();
// GetProgramInfoText, the processor name, and a closing empty line.
QString GetSystemInfoText();

// The processor model from the text of /proc/cpuinfo, folded like GetProcessorName.
QString ProcessorNameFromCpuInfo(const QByteArray& cpuinfo);
// Deletes one space of every pair of adjacent spaces until no pair is left.
QString FoldDoubleSpaces(QString text);

// ---- Resources ----------------------------------------------------------------------------

// A picture from the program's resources (PNG, SVG or any format Qt reads), rendered at the
// screen's device pixel ratio. ResName is a resource path (":/art/fliege_1"); without a suffix
// ".png" and then ".svg" are tried. On failure a message box names the error and a null pixmap
// comes back.
QPixmap LoadPngPicture(const QString& ResName);

// ---- Dialogs, windows and the shell -------------------------------------------------------

enum class TMessageKind { Message, Info, YesNo };
// Answers a message box instead of showing it: returns what the player would have chosen
// (true for Yes; ignored for the other kinds).
using TMessageHandler = std::function<bool(TMessageKind kind, const QString& text)>;
// Replaces the modal message boxes, e.g. in tests and scripted runs; an empty handler brings the
// real boxes back. Returns the handler that was in place.
TMessageHandler SetMessageHandler(TMessageHandler handler);

// Installs a message handler for the lifetime of the object and restores the previous one.
class TScopedMessageHandler {
public:
    explicit TScopedMessageHandler(TMessageHandler handler);
    ~TScopedMessageHandler();
    TScopedMessageHandler(const TScopedMessageHandler&) = delete;
    TScopedMessageHandler& operator=(const TScopedMessageHandler&) = delete;

private:
    TMessageHandler previous_;
};

// A plain message box with "OK".
void ShowMessage(const QString& Text, QWidget* Owner = nullptr);
// Information box with "OK", centred on Owner (default: the active window), on top, modal.
void ShowInfo(const QString& Text, QWidget* Owner = nullptr);
// Question with "Ja" and "Nein", "Nein" being the default; true when the player chose "Ja".
bool AskYesNo(const QString& Text, QWidget* Owner = nullptr);

// Starts a program (an executable file, with Parameters split like a command line) or opens a
// document with its associated application. True when it was started.
bool ShellOpen(const QString& FileName, const QString& Parameters = QString());
// Restores Window if minimised, raises and activates it; true when it is the active window.
bool ForceForegroundWindow(QWidget* Window);
// Drops keyboard input that is already waiting: posted key events are removed, and key events
// delivered before the event loop has gone round twice more are swallowed.
void FlushKeyboardInput();
// Waits Milliseconds while dispatching events (a sleeping nested event loop). Delay(0) and
// less return at once without dispatching anything, as does every wait while the application
// is quitting.
void Delay(int Milliseconds);

// ---- Network ------------------------------------------------------------------------------

// True when the system reports the internet as reachable; false on every failure.
bool IsInternetConnected();
// Answers IsInternetConnected instead of the system (tests); an empty probe brings the system's
// answer back. Returns the probe that was in place.
using TConnectivityProbe = std::function<bool()>;
TConnectivityProbe SetConnectivityProbe(TConnectivityProbe probe);
// Progress of a download (total is -1 when unknown); return false to cancel it.
using TDownloadProgress = std::function<bool(qint64 received, qint64 total)>;
inline constexpr int kDownloadTimeoutMs = 30000;
// Fetches URL into FileName while dispatching events. The file appears only when the whole
// transfer succeeded; nothing is left behind otherwise. TimeoutMs bounds the time without any
// data arriving. Never raises; true when FileName holds the download.
bool DownloadToFile(const QString& URL, const QString& FileName, int TimeoutMs = kDownloadTimeoutMs,
                    const TDownloadProgress& Progress = TDownloadProgress());

// ---- Text and number routines -------------------------------------------------------------

// At most Count characters of S from position Index (counted from 1).
QString CopyStr(const QString& S, int Index, int Count);
inline int IfThen(bool Flag, int A, int B) {
    return Flag ? A : B;
}
// Count copies of S; empty for Count 0 or less.
QString RepeatStr(const QString& S, int Count);
// S without the leading and trailing characters of code 0 to 32 (blanks and control characters).
QString TrimStr(const QString& S);
// Seconds of the time of day within T: whole days and milliseconds are dropped.
int SecondsOfDay(std::chrono::milliseconds T);
int SecondsOfDay(const QDateTime& T);

// ---- Version and language -----------------------------------------------------------------

class TServices {
public:
    TServices() = delete;
    // "major.minor.0.0" of the file's version; raises EServiceError when it has none.
    static QString GetFileVersionString(const QString& AFileName);
    // GetFileVersionString of the running executable.
    static QString GetAppVersionStr();
    // Opens URL with the desktop's handler for it; the outcome is not reported.
    static void OpenURL(const QString& URL);
    // Two-letter lower-case language code: of aLanguage, else of the system's language name,
    // else "de". The result is also kept as Language().
    static QString GetLanguage(const QString& aLanguage = QString());
    // The code last computed by GetLanguage (empty before the first call).
    static QString Language();
};

} // namespace tavo
