// SPDX-License-Identifier: GPL-3.0-or-later
// The sound and the voice switch of the main window: their stored values at start-up and on
// clicks, and a won game on a machine without any sound device.

#include "board/boardwidgets.h"
#include "board/mainwindow.h"
#include "services/leaderboard.h"
#include "windowfixture.h"

#include "engine/autoplayer.h"
#include "media/sound.h"
#include "services/gamesettings.h"
#include "services/services.h"
#include "services/settingsstore.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QtTest>

#include <optional>

using namespace tavo;

namespace {

// Card number for a rank in the karo suit, the rank plus 13: karo(12) is 25 and karo(13) is 26.
constexpr int karo(int rank) {
    return 13 + rank;
}

// The exact hint texts the two switches must show; each case compares them character for
// character, line break included.
const QString kSoundOnHint =
    QStringLiteral("Soundausgabe und ist eingeschaltet.\r\nHier klicken für Ausschalten!");
const QString kSoundOffHint =
    QStringLiteral("Soundausgabe ist ausgeschaltet.\r\nHier klicken für Einschalten!");
const QString kVoiceOnHint =
    QStringLiteral("Sprachausgabe und ist eingeschaltet.\r\nHier klicken für Ausschalten!");
const QString kVoiceOffHint =
    QStringLiteral("Sprachausgabe ist ausgeschaltet.\r\nHier klicken für Einschalten!");

// The stored text, or nullopt when the value is missing.
std::optional<QString> stored(const char* name) {
    // Opens a fresh INI store on each call, so every read returns what is stored at that moment.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("pemu"),
                       AsciiUpper(GetAppName()));
    // A missing key gives an invalid QVariant, which becomes nullopt; an empty stored string stays
    // a valid empty QString.
    const QVariant v = settings.value(QLatin1String(name));
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

// A nullopt writes nothing, so the "nothing stored" row depends on the value being absent when the
// case starts.
void store(const char* name, const std::optional<QString>& value) {
    if (value)
        WriteRegString(AppRegKey(), QLatin1String(name), *value);
}

} // namespace

// Needed so that addColumn, QFETCH and QTEST can carry std::optional<QString> as a test column.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestSoundSwitches : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUp_data();
    void startUp();
    void clicks_data();
    void clicks();
    void wonGameWithoutSoundDevice();

private:
    TFrmTavo64& open();
    // findChild looks the widget up by object name; the cases use the result without a check, so
    // every name they pass must exist in the window.
    TImageButton* button(const char* name) const {
        return window->findChild<TImageButton*>(QLatin1String(name));
    }
    QWidget* child(const char* name) const {
        return window->findChild<QWidget*>(QLatin1String(name));
    }

    // Owned by the fixture; each case opens its own window, and cleanup destroys it.
    std::unique_ptr<TFrmTavo64> window;
    // An optional, so that each case can start with a new, empty collector of shown messages.
    std::optional<test::ShownMessages> messages;
};

// Each case gets a new case set-up and message collector before any value is stored or any window
// opens.
void TestSoundSwitches::init() {
    test::startWindowCase();
    messages.emplace();
}

void TestSoundSwitches::cleanup() {
    // The window is destroyed first, while the message collector still exists.
    window.reset();
    messages.reset();
}

TFrmTavo64& TestSoundSwitches::open() {
    // Replaces any earlier window, so the returned reference is valid only until the next open or
    // cleanup.
    window = test::openWindow(1);
    return *window;
}

// What each stored value turns into when the window opens, and what is stored afterwards:
// the sound switch writes its value back at once, the voice switch leaves it as it was.
void TestSoundSwitches::startUp_data() {
    QTest::addColumn<std::optional<QString>>("sound");
    QTest::addColumn<std::optional<QString>>("voice");
    QTest::addColumn<int>("soundMarker");
    QTest::addColumn<int>("voiceMarker");
    QTest::addColumn<std::optional<QString>>("soundAfter");
    QTest::addColumn<std::optional<QString>>("voiceAfter");
    // An empty optional stands for a value that is missing, not for an empty string.
    const std::optional<QString> none;
    const auto text = [](const char* s) { return std::optional<QString>(QLatin1String(s)); };
    QTest::addRow("nothing stored: both on, only sound written")
        << none << none << 1 << 1 << text("1") << none;
    QTest::addRow("both off") << text("0") << text("0") << 0 << 0 << text("0") << text("0");
    // Neither "3" nor any other value except "0" counts as off. Both markers become 1, the sound
    // value is written back as "1", and the voice value keeps its "3".
    QTest::addRow("3 reads as on; sound rewritten as 1, voice kept")
        << text("3") << text("3") << 1 << 1 << text("1") << text("3");
    QTest::addRow("not a number reads as on")
        << text("laut") << text("leise") << 1 << 1 << text("1") << text("leise");
    QTest::addRow("empty reads as on") << text("") << text("") << 1 << 1 << text("1") << text("");
    QTest::addRow("sound off, voice on")
        << text("0") << text("1") << 0 << 1 << text("0") << text("1");
}

void TestSoundSwitches::startUp() {
    QFETCH(std::optional<QString>, sound);
    QFETCH(std::optional<QString>, voice);
    QFETCH(int, soundMarker);
    QFETCH(int, voiceMarker);
    // Values are stored before the window opens, because the switches take their state at
    // start-up.
    store("sound", sound);
    store("voice", voice);
    open();

    // Tag holds the switch state as 0 or 1, which the row compares with its marker.
    QCOMPARE(button("btn_sound")->Tag, soundMarker);
    QCOMPARE(button("btn_sound")->Hint(), soundMarker ? kSoundOnHint : kSoundOffHint);
    QCOMPARE(button("btn_voice")->Tag, voiceMarker);
    QCOMPARE(button("btn_voice")->Hint(), voiceMarker ? kVoiceOnHint : kVoiceOffHint);
    // The music line goes with the sound; its piece buttons stay hidden while no music plays.
    QCOMPARE(child("lb_midi")->isVisible(), soundMarker == 1);
    QVERIFY(!child("btn_prev")->isVisible());
    QVERIFY(!child("btn_next")->isVisible());
    QTEST(stored("sound"), "soundAfter");
    QTEST(stored("voice"), "voiceAfter");
    QVERIFY(messages->texts.isEmpty());
}

void TestSoundSwitches::clicks_data() {
    QTest::addColumn<QString>("switchName");
    QTest::addColumn<QString>("valueName");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("hint");
    QTest::addRow("sound on to off") << "btn_sound"
                                     << "sound"
                                     << "1"
                                     << "0" << kSoundOffHint;
    QTest::addRow("sound off to on") << "btn_sound"
                                     << "sound"
                                     << "0"
                                     << "1" << kSoundOnHint;
    QTest::addRow("voice on to off") << "btn_voice"
                                     << "voice"
                                     << "1"
                                     << "0" << kVoiceOffHint;
    QTest::addRow("voice off to on") << "btn_voice"
                                     << "voice"
                                     << "0"
                                     << "1" << kVoiceOnHint;
    QTest::addRow("voice stored as 3 is on, a click turns it off") << "btn_voice"
                                                                   << "voice"
                                                                   << "3"
                                                                   << "0" << kVoiceOffHint;
}

void TestSoundSwitches::clicks() {
    QFETCH(QString, switchName);
    QFETCH(QString, valueName);
    QFETCH(QString, before);
    QFETCH(QString, after);
    // The name is kept in a QByteArray so that constData() stays valid through every later store
    // and stored call.
    const QByteArray value = valueName.toLatin1();
    store(value.constData(), before);
    open();
    // The other switch is not touched by this one.
    const char* other = switchName == QLatin1String("btn_sound") ? "voice" : "sound";
    // Read after open, so for a voice click this already includes the sound value that start-up
    // wrote back.
    const std::optional<QString> otherBefore = stored(other);

    TImageButton* b = button(switchName.toLatin1().constData());
    QTest::mouseClick(b, Qt::LeftButton);
    // after.toInt() turns "0" or "1" into the Tag expected once the click has flipped the switch.
    QCOMPARE(b->Tag, after.toInt());
    QTEST(b->Hint(), "hint");
    QCOMPARE(stored(value.constData()), std::optional<QString>(after));
    QCOMPARE(stored(other), otherBefore);
    // Only the sound switch shows or hides the music line; in voice rows sound is unset, so it
    // reads as on and the line stays visible.
    if (switchName == QLatin1String("btn_sound"))
        QCOMPARE(child("lb_midi")->isVisible(), after == QLatin1String("1"));
    else
        QVERIFY(child("lb_midi")->isVisible());
    QVERIFY(!child("btn_prev")->isVisible());
    QVERIFY(messages->texts.isEmpty());
}

// Without any sound device the applause gives way to the short waits: the game is won, the
// window answers again at once and no message shows.
void TestSoundSwitches::wonGameWithoutSoundDevice() {
    // The case only means something where no sound device is found, so it is skipped everywhere
    // else.
    if (HasSoundDevice())
        QSKIP("this machine has a sound device: the case needs none");
    open();
    // The player lets the leaderboard's name dialog go without a name.
    window->leaderboard().setNameQuery([](const QString&, const QString&) { return QString(); });
    GameEngine& game = window->engine();
    GameEngine::PileLists piles;
    // Pile 1 holds karo 11 and 12 (24, 25) and pile 2 holds karo 13 (26); moving 25 onto pile 2 is
    // the move that wins the game.
    piles[1] = {karo(11), karo(12)};
    piles[2] = {karo(13)};
    game.setPosition(piles, {0, 10, 13, 13, 13});
    AutoPlayer player(game);
    QElapsedTimer clock;
    clock.start();
    player.dragToPile(karo(12), 2);
    // Only the drag is timed; the time is logged, not asserted, and the checks below require a
    // finished game that is no longer busy.
    const qint64 elapsedMs = clock.elapsed();
    QVERIFY(game.won());
    QVERIFY(!game.busy());
    QVERIFY(messages->texts.isEmpty());
    qInfo("won game without a sound device took %lld ms", elapsedMs);
}

// QTEST_MAIN provides main(), runs every private slot as a test, and calls init and cleanup around
// each one.
QTEST_MAIN(TestSoundSwitches)
#include "tst_soundswitches.moc"
