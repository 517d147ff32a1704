// SPDX-License-Identifier: GPL-3.0-or-later
// The nine background pieces as the music player relies on them: music.qrc names
// DATA_1..DATA_9, and every file is a well-formed Standard MIDI File of 4-75 KB that
// FluidSynth can play to its end: chunks and events parse exactly to each end-of-track,
// running status is never carried across a meta or sysex event (FluidSynth 2.3 misreads
// that and plays nothing), every sounding channel has chosen its General MIDI instrument,
// no note is left hanging, and a piece lasts long enough to be background music.

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// The music files are read from the source tree through TAVO_SOURCE_DIR, not from compiled
// resources.
QString musicDir() {
    return QStringLiteral(TAVO_SOURCE_DIR "/resources/music");
}

// The 0-based channel exempt from the program check, as General MIDI plays percussion there.
constexpr int kDrumChannel = 9; // channel 10 as musicians count

// What a Standard MIDI File says about itself. `error` is empty when its structure is
// valid; the other findings are only meaningful then.
struct Smf {
    QString error;
    // Stays -1 until the header has been read.
    int format = -1;
    int tracks = 0;
    // Ticks per quarter note, the divisor that turns ticks into time.
    int division = 0;
    // Counts note-on events with a velocity above zero, across all tracks.
    int noteOns = 0;
    // Playing time up to the latest end-of-track of any track, honouring every tempo change.
    double seconds = 0;
    int silentProgramChannel = -1; // first channel (0-based) that sounds before a program change
    int hangingNotes = 0;          // note-ons never matched by a note-off
};

// One event that matters across tracks, in file-wide tick order.
struct Timed {
    // Absolute tick from the start of its track; every track starts at tick 0, so ticks compare
    // across tracks.
    quint64 tick;
    // Holds trackIndex * 1000000 plus the event's index within its track, so ties keep track order
    // and then file order.
    int order; // program changes and tempo sort before notes of the same tick
    int kind;  // 0 tempo, 1 program, 2 note on, 3 note off
    int channel;
    int key;
    // Microseconds per quarter note, set only for kind 0.
    quint32 tempo;
};

// A cursor over bytes [pos, end) of an array held by reference, so the array must outlive the
// reader; no read steps past end.
class Reader {
public:
    Reader(const QByteArray& bytes, qsizetype pos, qsizetype end)
        : m_bytes(bytes), m_pos(pos), m_end(end) {}
    bool atEnd() const { return m_pos >= m_end; }
    qsizetype pos() const { return m_pos; }
    bool byte(quint8& out) {
        if (m_pos >= m_end)
            return false;
        out = static_cast<quint8>(m_bytes[m_pos++]);
        return true;
    }
    bool peek(quint8& out) const {
        if (m_pos >= m_end)
            return false;
        out = static_cast<quint8>(m_bytes[m_pos]);
        return true;
    }
    // A variable-length quantity of at most four bytes.
    bool vlq(quint32& out, QString& error) {
        // Each byte adds seven bits, and the high bit means another byte follows: 0x81 0x00 is 1 *
        // 128 + 0 = 128. A fourth byte with its high bit set fails, so values stay below 2^28.
        out = 0;
        for (int i = 0; i < 4; ++i) {
            quint8 b;
            if (!byte(b)) {
                error = QStringLiteral("variable-length number runs past the track end");
                return false;
            }
            out = (out << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        error = QStringLiteral("variable-length number longer than four bytes");
        return false;
    }
    // Fails without moving the cursor when fewer than n bytes remain; comparing in 64 bits keeps a
    // large n from wrapping.
    bool skip(quint32 n) {
        if (n > quint64(m_end - m_pos))
            return false;
        m_pos += n;
        return true;
    }
    // Returns the n bytes just before the cursor without moving it, so it is meant to follow
    // skip(n) and read back what was skipped.
    QByteArray take(quint32 n) { return m_bytes.mid(m_pos - n, n); }

private:
    const QByteArray& m_bytes;
    qsizetype m_pos;
    qsizetype m_end;
};

// Parses one MTrk body; appends the events that matter to `timed`, returns the tick of
// its end-of-track event, or an error.
QString parseTrack(const QByteArray& file, qsizetype begin, qsizetype end, int trackIndex,
                   std::vector<Timed>& timed, quint64& endTick) {
    Reader r(file, begin, end);
    QString error;
    quint64 tick = 0;
    quint8 status = 0; // 0: no running status in effect
    // Counts each recorded event of this track so that Timed::order keeps their file order.
    int order = 0;
    // The loop ends only by returning; running off the range without an end-of-track event falls
    // through to the error after it.
    while (!r.atEnd()) {
        quint32 delta;
        if (!r.vlq(delta, error))
            return error;
        tick += delta;
        quint8 first;
        if (!r.peek(first))
            return QStringLiteral("event missing after its delta time");
        // A meta event is a type byte, a variable-length length and a body. The body is skipped
        // first and, for tempo, read back with take.
        if (first == 0xFF) {
            r.byte(first);
            quint8 type;
            quint32 length;
            if (!r.byte(type) || !r.vlq(length, error) || !r.skip(length))
                return error.isEmpty() ? QStringLiteral("meta event runs past the track end")
                                       : error;
            status = 0; // meta events cancel running status
            if (type == 0x2F) {
                if (length != 0)
                    return QStringLiteral("end-of-track event with data");
                // End-of-track must be the last bytes of the MTrk body, and its tick becomes
                // endTick.
                if (!r.atEnd())
                    return QStringLiteral("events after the end-of-track event");
                endTick = tick;
                return {};
            }
            if (type == 0x51) {
                if (length != 3)
                    return QStringLiteral("tempo event of length %1").arg(length);
                const QByteArray t = r.take(3);
                // Three big-endian bytes giving microseconds per quarter note.
                const quint32 us = (quint8(t[0]) << 16) | (quint8(t[1]) << 8) | quint8(t[2]);
                if (us == 0)
                    return QStringLiteral("tempo of zero");
                timed.push_back({tick, trackIndex * 1000000 + order++, 0, 0, 0, us});
            }
            continue;
        }
        // Sysex in both forms: a variable-length length, then a body that is skipped unread.
        if (first == 0xF0 || first == 0xF7) {
            r.byte(first);
            quint32 length;
            if (!r.vlq(length, error) || !r.skip(length))
                return error.isEmpty() ? QStringLiteral("sysex runs past the track end") : error;
            status = 0;
            continue;
        }
        // 0xF0, 0xF7 and 0xFF are handled above, so any other byte over 0xF0 is a system message.
        if (first > 0xF0)
            return QStringLiteral("system message 0x%1 inside a track").arg(first, 2, 16);
        // A status byte is consumed and becomes the running status. A data byte stays in place and
        // is read below as the first data byte under the previous status.
        if (first & 0x80) {
            r.byte(first);
            status = first;
        } else if (status == 0) {
            return QStringLiteral("data byte 0x%1 without a status byte (running status after "
                                  "a meta or sysex event, or at the track start)")
                .arg(first, 2, 16, QLatin1Char('0'));
        }
        const int kind = status & 0xF0;
        const int channel = status & 0x0F;
        // Program change and channel pressure carry one data byte; every other channel message
        // carries two.
        const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        std::array<quint8, 2> data{};
        for (int i = 0; i < dataBytes; ++i) {
            if (!r.byte(data[i]))
                return QStringLiteral("channel event cut off by the track end");
            if (data[i] & 0x80)
                return QStringLiteral("data byte 0x%1 has its top bit set")
                    .arg(data[i], 2, 16, QLatin1Char('0'));
        }
        const int o = trackIndex * 1000000 + order++;
        // Only program changes and notes are recorded, and a note-on of velocity 0 counts as a
        // note-off. Other channel messages are parsed for structure and dropped.
        if (kind == 0xC0)
            timed.push_back({tick, o, 1, channel, 0, 0});
        else if (kind == 0x90 && data[1] > 0)
            timed.push_back({tick, o, 2, channel, data[0], 0});
        else if (kind == 0x80 || kind == 0x90)
            timed.push_back({tick, o, 3, channel, data[0], 0});
    }
    return QStringLiteral("track ends without an end-of-track event");
}

// Checks the 14-byte header, then walks the chunks, parsing each MTrk through parseTrack and
// skipping the rest. Only after that does it sort all gathered events into one timeline and replay
// it, which yields the length, the channels lacking a program and the notes left sounding.
Smf parseSmf(const QByteArray& file) {
    Smf smf;
    const auto u32 = [&](qsizetype at) { return qFromBigEndian<quint32>(file.constData() + at); };
    const auto u16 = [&](qsizetype at) { return qFromBigEndian<quint16>(file.constData() + at); };
    if (file.size() < 14 || !file.startsWith("MThd")) {
        smf.error = QStringLiteral("no MThd header");
        return smf;
    }
    const quint32 headerLength = u32(4);
    // A header longer than 6 bytes is accepted; chunks start right after it at 8 + headerLength.
    if (headerLength < 6 || headerLength > quint64(file.size() - 8)) {
        smf.error = QStringLiteral("header length %1").arg(headerLength);
        return smf;
    }
    smf.format = u16(8);
    const int declaredTracks = u16(10);
    smf.division = u16(12);
    if (smf.format != 0 && smf.format != 1) {
        smf.error = QStringLiteral("format %1 (only 0 and 1 are played)").arg(smf.format);
        return smf;
    }
    // A set top bit means SMPTE time code instead of ticks per quarter note; zero would divide by
    // zero in the timing below.
    if (smf.division == 0 || (smf.division & 0x8000)) {
        smf.error = QStringLiteral("division 0x%1 is not ticks per quarter note")
                        .arg(smf.division, 4, 16, QLatin1Char('0'));
        return smf;
    }

    std::vector<Timed> timed;
    quint64 lastTick = 0;
    qsizetype pos = 8 + headerLength;
    while (pos < file.size()) {
        // Fewer than 8 bytes cannot hold a chunk header.
        if (file.size() - pos < 8) {
            smf.error = QStringLiteral("%1 stray bytes at the end").arg(file.size() - pos);
            return smf;
        }
        const QByteArray id = file.mid(pos, 4);
        const quint32 length = u32(pos + 4);
        if (length > quint64(file.size() - pos - 8)) {
            smf.error = QStringLiteral("chunk %1 runs past the end of the file")
                            .arg(QString::fromLatin1(id.toHex()));
            return smf;
        }
        if (id == "MTrk") {
            quint64 endTick = 0;
            // smf.tracks counts the MTrk chunks seen so far, so it also serves as the track index
            // that orders events.
            const QString error =
                parseTrack(file, pos + 8, pos + 8 + length, smf.tracks, timed, endTick);
            if (!error.isEmpty()) {
                smf.error = QStringLiteral("track %1: %2").arg(smf.tracks).arg(error);
                return smf;
            }
            lastTick = std::max(lastTick, endTick);
            ++smf.tracks;
        } // other chunk types are skipped, as the format asks of readers
        pos += 8 + length;
    }
    if (smf.tracks != declaredTracks) {
        smf.error = QStringLiteral("header declares %1 tracks, file has %2")
                        .arg(declaredTracks)
                        .arg(smf.tracks);
        return smf;
    }
    if (smf.format == 0 && smf.tracks != 1) {
        smf.error = QStringLiteral("format 0 with %1 tracks").arg(smf.tracks);
        return smf;
    }

    // Events sort by tick, then tempo and program events before notes at the same tick, then by
    // order, which is unique, so std::sort's instability cannot change the result. For example, a
    // program in track 2 and a note in track 1 at one tick put the program first despite its
    // larger order.
    std::sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) {
        if (a.tick != b.tick)
            return a.tick < b.tick;
        if ((a.kind < 2) != (b.kind < 2))
            return a.kind < 2;
        return a.order < b.order;
    });
    std::array<bool, 16> programSet{};
    QMap<int, int> open; // channel * 128 + key -> note-ons still sounding
    // 500000 µs per quarter note, the SMF default, applies until the first tempo event.
    quint32 tempo = 500000;
    quint64 tempoTick = 0;
    double micros = 0;
    for (const Timed& e : timed) {
        switch (e.kind) {
        case 0:
            // Time since the previous change is charged at the old tempo before switching. For
            // example, with division 96, 192 ticks at 500000 add 192 * 500000 / 96 = 1000000 µs.
            micros += double(e.tick - tempoTick) * tempo / smf.division;
            tempo = e.tempo;
            tempoTick = e.tick;
            break;
        case 1:
            programSet[e.channel] = true;
            break;
        case 2:
            ++smf.noteOns;
            ++open[e.channel * 128 + e.key];
            // Only the first offending channel is kept. The drum channel is exempt, and once a
            // channel has a program it keeps it for the rest of the piece.
            if (e.channel != kDrumChannel && !programSet[e.channel] && smf.silentProgramChannel < 0)
                smf.silentProgramChannel = e.channel;
            break;
        case 3:
            // A note-off with nothing open on that channel and key is ignored, so the count never
            // goes negative.
            if (open.value(e.channel * 128 + e.key) > 0)
                --open[e.channel * 128 + e.key];
            break;
        }
    }
    // One note-off closes one open note-on of the same channel and key, and whatever stays open
    // counts as hanging.
    for (int n : std::as_const(open))
        smf.hangingNotes += n;
    // The last stretch runs from the last tempo change to the latest end-of-track of any track, so
    // the longest track sets the length.
    micros += double(lastTick - tempoTick) * tempo / smf.division;
    smf.seconds = micros / 1e6;
    return smf;
}

// Builds a file from hex track bodies; spaces in the hex are ignored.
QByteArray smfFile(int format, const QList<QByteArray>& trackHex, int division = 96,
                   int declaredTracks = -1) {
    // Writes an MThd of length 6 holding the format, the track count and the division, then one
    // MTrk per hex string. A non-negative declaredTracks replaces the real count, so the header
    // can disagree with its tracks.
    QByteArray out("MThd");
    const auto be32 = [&](quint32 v) {
        out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    };
    const auto be16 = [&](quint16 v) { out.append(char(v >> 8)).append(char(v)); };
    be32(6);
    be16(quint16(format));
    be16(quint16(declaredTracks < 0 ? trackHex.size() : declaredTracks));
    be16(quint16(division));
    for (const QByteArray& hex : trackHex) {
        // Removes spaces from a copy of the hex before decoding, since the list element is const.
        const QByteArray body = QByteArray::fromHex(QByteArray(hex).replace(" ", ""));
        out.append("MTrk");
        be32(quint32(body.size()));
        out.append(body);
    }
    return out;
}

// Program 0 on channel 1, middle C for one beat (the release by running status, which is
// fine between channel events), end of track.
const QByteArray kPlayedTrack = "00 C0 00  00 90 3C 40  60 3C 00  00 FF 2F 00";

} // namespace

class TestMusic : public QObject {
    Q_OBJECT

private slots:
    void structureFaultsAreRejected_data();
    void structureFaultsAreRejected();
    void contentFindings_data();
    void contentFindings();
    void pieces_data();
    void pieces();
    void resourceFileNamesEveryPiece();
};

void TestMusic::structureFaultsAreRejected_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error"); // a part of the expected message; empty: valid

    QTest::addRow("minimal format 0") << smfFile(0, {kPlayedTrack}) << QString();
    QTest::addRow("format 1 with a tempo track")
        << smfFile(1, {"00 FF 51 03 07 A1 20  00 FF 2F 00", kPlayedTrack}) << QString();
    // Appends a 10-byte chunk with an unknown id, a big-endian length of 2 and two body bytes,
    // which must be skipped.
    QTest::addRow("unknown chunk skipped")
        << smfFile(0, {kPlayedTrack}).append("XYZW\0\0\0\2ab", 10) << QString();
    // Sixteen bytes pass the 14-byte size check, so it is the missing MThd id that fails.
    QTest::addRow("not a MIDI file")
        << QByteArray("RIFF\0\0\0\0WAVEfmt ", 16) << QStringLiteral("MThd");
    QTest::addRow("format 2") << smfFile(2, {kPlayedTrack}) << QStringLiteral("format 2");
    // 0xE728 has its top bit set, which the division check rejects.
    QTest::addRow("SMPTE division")
        << smfFile(0, {kPlayedTrack}, 0xE728) << QStringLiteral("division");
    QTest::addRow("format 0 with two tracks")
        << smfFile(0, {kPlayedTrack, kPlayedTrack}) << QStringLiteral("format 0 with 2");
    QTest::addRow("fewer tracks than declared")
        << smfFile(1, {kPlayedTrack}, 96, 2) << QStringLiteral("declares 2");
    // Removing the last three bytes leaves the only track shorter than its length field.
    QTest::addRow("chunk longer than the file")
        << smfFile(0, {kPlayedTrack}).chopped(3) << QStringLiteral("past the end of the file");
    // Three bytes are too few for a chunk header.
    QTest::addRow("stray bytes after the last chunk")
        << smfFile(0, {kPlayedTrack}).append("\0\0\0", 3) << QStringLiteral("stray bytes");
    QTest::addRow("no end of track") << smfFile(0, {"00 C0 00  00 90 3C 40  60 3C 00"})
                                     << QStringLiteral("without an end-of-track");
    QTest::addRow("event after end of track") << smfFile(0, {"00 C0 00  00 FF 2F 00  00 90 3C 40"})
                                              << QStringLiteral("after the end-of-track");
    QTest::addRow("running status after a meta event")
        << smfFile(0, {"00 C0 00  00 90 3C 40  00 FF 01 00  60 3C 00  00 FF 2F 00"})
        << QStringLiteral("without a status byte");
    QTest::addRow("running status after sysex")
        << smfFile(0, {"00 C0 00  00 90 3C 40  00 F0 02 7E F7  60 3C 00  00 FF 2F 00"})
        << QStringLiteral("without a status byte");
    QTest::addRow("running status at track start")
        << smfFile(0, {"00 3C 40  00 FF 2F 00"}) << QStringLiteral("without a status byte");
    // The variable-length reader gives up after four bytes whose high bits are all set.
    QTest::addRow("delta time of five bytes") << smfFile(0, {"81 81 81 81 00 C0 00  00 FF 2F 00"})
                                              << QStringLiteral("longer than four bytes");
    QTest::addRow("meta event longer than its track")
        << smfFile(0, {"00 C0 00  00 FF 01 7F 41"}) << QStringLiteral("meta event runs past");
    QTest::addRow("note cut off by the track end")
        << smfFile(0, {"00 C0 00  00 90 3C"}) << QStringLiteral("cut off");
    QTest::addRow("data byte with top bit set")
        << smfFile(0, {"00 C0 00  00 90 3C C0  00 FF 2F 00"}) << QStringLiteral("top bit set");
    QTest::addRow("system message in a track")
        << smfFile(0, {"00 F8  00 FF 2F 00"}) << QStringLiteral("system message");
    QTest::addRow("tempo of zero")
        << smfFile(0, {"00 FF 51 03 00 00 00  00 FF 2F 00"}) << QStringLiteral("tempo of zero");
}

// A row with an empty error must parse; any other row must fail with a message containing that
// text.
void TestMusic::structureFaultsAreRejected() {
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    const Smf smf = parseSmf(file);
    if (error.isEmpty())
        QVERIFY2(smf.error.isEmpty(), qPrintable(smf.error));
    else
        QVERIFY2(smf.error.contains(error),
                 qPrintable(QStringLiteral("got \"%1\"").arg(smf.error)));
}

void TestMusic::contentFindings_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("silentProgramChannel");
    QTest::addColumn<int>("hangingNotes");
    QTest::addColumn<double>("seconds");

    // At the default 120 beats a minute, 96 ticks are half a second.
    QTest::addRow("program before the note") << smfFile(0, {kPlayedTrack}) << -1 << 0 << 0.5;
    // silentProgramChannel is 0-based, so the first MIDI channel shows as 0.
    QTest::addRow("note before any program")
        << smfFile(0, {"00 90 3C 40  60 80 3C 00  00 C0 00  00 FF 2F 00"}) << 0 << 0 << 0.5;
    QTest::addRow("program on another channel")
        << smfFile(0, {"00 C1 00  00 90 3C 40  60 3C 00  00 FF 2F 00"}) << 0 << 0 << 0.5;
    QTest::addRow("drum channel needs no program")
        << smfFile(0, {"00 99 24 40  60 24 00  00 FF 2F 00"}) << -1 << 0 << 0.5;
    QTest::addRow("program in another track at the same tick")
        << smfFile(1, {"00 FF 51 03 0F 42 40  00 C2 30  00 FF 2F 00",
                       "00 92 3C 40  60 82 3C 40  00 FF 2F 00"})
        << -1 << 0 << 1.0;
    QTest::addRow("note never released")
        << smfFile(0, {"00 C0 00  00 90 3C 40  00 40 40  60 3C 00  00 FF 2F 00"}) << -1 << 1 << 0.5;
    QTest::addRow("tempo change halfway")
        << smfFile(0, {"00 FF 51 03 0F 42 40  00 C0 00  00 90 3C 40  60 FF 51 03 07 A1 20  "
                       "60 80 3C 00  00 FF 2F 00"})
        << -1 << 0 << 1.5;
    // The first track ends at tick 0, so the expected length comes from the second track alone.
    QTest::addRow("longest track sets the length")
        << smfFile(1, {"00 FF 2F 00", "00 C0 00  00 90 3C 40  83 00 3C 00  00 FF 2F 00"}) << -1 << 0
        << 2.0;
}

void TestMusic::contentFindings() {
    QFETCH(QByteArray, file);
    QFETCH(int, silentProgramChannel);
    QFETCH(int, hangingNotes);
    QFETCH(double, seconds);
    const Smf smf = parseSmf(file);
    QVERIFY2(smf.error.isEmpty(), qPrintable(smf.error));
    QCOMPARE(smf.silentProgramChannel, silentProgramChannel);
    QCOMPARE(smf.hangingNotes, hangingNotes);
    // QCOMPARE compares doubles fuzzily, so the accumulated microseconds need not match to the
    // last bit.
    QCOMPARE(smf.seconds, seconds);
}

void TestMusic::pieces_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("format");
    // One row per file, DATA_1.mid to DATA_9.mid, next to music.qrc.
    for (int n = 1; n <= 9; ++n)
        QTest::addRow("DATA_%d", n)
            << musicDir() + QStringLiteral("/DATA_%1.mid").arg(n)
            << (n == 3 ? 0 : 1); // piece 3 keeps the player's format-0 path in use
}

void TestMusic::pieces() {
    QFETCH(QString, path);
    QFETCH(int, format);
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = f.readAll();
    // 4 KB to 75 KB means 4096 to 76800 bytes inclusive.
    QVERIFY2(bytes.size() >= 4 * 1024 && bytes.size() <= 75 * 1024,
             qPrintable(QStringLiteral("%1 bytes").arg(bytes.size())));

    const Smf smf = parseSmf(bytes);
    QVERIFY2(smf.error.isEmpty(), qPrintable(smf.error));
    QCOMPARE(smf.format, format);
    QVERIFY(smf.noteOns > 0);
    // The message counts channels from 1, while parseSmf reports them from 0.
    QVERIFY2(smf.silentProgramChannel < 0,
             qPrintable(QStringLiteral("channel %1 plays before choosing an instrument")
                            .arg(smf.silentProgramChannel + 1)));
    QCOMPARE(smf.hangingNotes, 0);
    // Prints each piece's format, track count, size and length to the test log, even when it
    // passes.
    qInfo("%s: format %d, %d tracks, %lld bytes, %.1f s", qPrintable(QFileInfo(path).fileName()),
          smf.format, smf.tracks, qlonglong(bytes.size()), smf.seconds);
    // Long enough that the once-a-second poll does not keep switching pieces, short
    // enough that the random order comes round.
    QVERIFY2(smf.seconds >= 60 && smf.seconds <= 360,
             qPrintable(QStringLiteral("%1 s").arg(smf.seconds)));
}

// The aliases in music.qrc must be unique and exactly DATA_1 to DATA_9, and the prefix must be
// "/music". Each listed file must exist in the source folder, but file names are not tied to their
// aliases.
void TestMusic::resourceFileNamesEveryPiece() {
    QFile qrc(musicDir() + QStringLiteral("/music.qrc"));
    QVERIFY(qrc.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&qrc);
    QMap<QString, QString> files; // alias -> file
    QString prefix;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // prefix keeps the value of the last qresource element read.
        if (xml.name() == QLatin1String("qresource"))
            prefix = xml.attributes().value(QLatin1String("prefix")).toString();
        if (xml.name() == QLatin1String("file")) {
            const QString alias = xml.attributes().value(QLatin1String("alias")).toString();
            QVERIFY2(!files.contains(alias), qPrintable(alias));
            files.insert(alias, xml.readElementText());
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(prefix, QStringLiteral("/music"));
    QStringList expected;
    for (int n = 1; n <= 9; ++n)
        expected << QStringLiteral("DATA_%1").arg(n);
    // QMap keys come out sorted, and with single-digit numbers DATA_1 to DATA_9 sort in the
    // expected order.
    QCOMPARE(files.keys(), expected);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QVERIFY2(QFileInfo::exists(musicDir() + QLatin1Char('/') + it.value()),
                 qPrintable(it.value()));
}

// Creates a QCoreApplication-based main without a GUI.
QTEST_GUILESS_MAIN(TestMusic)
#include "tst_music.moc"
