// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/playingcard.h"
#include "engine/random.h"

#include <QTest>

using tavo::EPlayingCard;
using tavo::PlayingCard;
using tavo::TSpielArt;

class TestCards : public QObject {
    Q_OBJECT
private slots:
    void identity_data();
    void identity();
    void successors_data();
    void successors();
    void faceValueSuitSetters_data();
    void faceValueSuitSetters();
    void outOfRange_data();
    void outOfRange();
    void wert_data();
    void wert();
    void boundedDrawIsStable();
};

// Numbers run Kreuz 1..13, Karo 14..26, Herz 27..39, Pik 40..52; the target column maps Karo to 1,
// Herz to 2, Pik to 3 and Kreuz to 4.
void TestCards::identity_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<int>("target");
    QTest::addRow("Kreuz Ass") << 1 << "Kreuz Ass"
                               << "kreuz_a" << 4;
    QTest::addRow("Kreuz Dame") << 12 << "Kreuz Dame"
                                << "kreuz_d" << 4;
    QTest::addRow("Karo Ass") << 14 << "Karo Ass"
                              << "caro_a" << 1;
    QTest::addRow("Karo Zehn") << 23 << "Karo Zehn"
                               << "caro_10" << 1;
    QTest::addRow("Herz Fünf") << 31 << "Herz Fünf"
                               << "herz_5" << 2;
    QTest::addRow("Herz Bube") << 37 << "Herz Bube"
                               << "herz_b" << 2;
    QTest::addRow("Pik Ass") << 40 << "Pik Ass"
                             << "pik_a" << 3;
    QTest::addRow("Pik König") << 52 << "Pik König"
                               << "pik_k" << 3;
}

void TestCards::identity() {
    QFETCH(int, n);
    QFETCH(QString, name);
    QFETCH(QString, sound);
    QFETCH(int, target);
    const PlayingCard c(n);
    QCOMPARE(c.FaceIndex(), n);
    QCOMPARE(c.CardName(), name);
    QCOMPARE(c.soundName(), sound);
    QCOMPARE(tavo::cards::targetPileOf(n), target);
}

// Only the next rank of the same suit fits: 13 and 14 are consecutive numbers, but cross from
// Kreuz to Karo, so they are refused.
void TestCards::successors_data() {
    QTest::addColumn<int>("lower");
    QTest::addColumn<int>("higher");
    QTest::addColumn<bool>("fits");
    QTest::addRow("Kreuz Zwei on Kreuz Drei") << 2 << 3 << true;
    QTest::addRow("Karo Dame on Karo König") << 25 << 26 << true;
    QTest::addRow("Kreuz König on Karo Ass") << 13 << 14 << false;
    QTest::addRow("Herz König on Pik Ass") << 39 << 40 << false;
    QTest::addRow("two ranks apart") << 2 << 4 << false;
    QTest::addRow("downward") << 3 << 2 << false;
}

void TestCards::successors() {
    QFETCH(int, lower);
    QFETCH(int, higher);
    QFETCH(bool, fits);
    QCOMPARE(tavo::cards::isSuccessor(lower, higher), fits);
}

// Value 0 turns the card into a joker: face 53 from Karo, face 0 from Kreuz or Pik, with the suit
// kept. Setting the suit keeps the rank, so Kreuz 5 with suit 3 becomes 39 + 5 = 44; face 27 reads
// back as rank 1 of suit 2.
void TestCards::faceValueSuitSetters_data() {
    QTest::addColumn<int>("startFace");
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("face");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("suit");
    QTest::addRow("Value 0 on Karo gives red joker") << 20 << "Value" << 0 << 53 << 0 << 1;
    QTest::addRow("Value 0 on Kreuz gives black joker") << 5 << "Value" << 0 << 0 << 0 << 0;
    QTest::addRow("Value 0 on Pik gives black joker") << 45 << "Value" << 0 << 0 << 0 << 3;
    QTest::addRow("Value 12 on Herz") << 27 << "Value" << 12 << 38 << 12 << 2;
    QTest::addRow("Suit 3 keeps rank") << 5 << "Suit" << 3 << 44 << 5 << 3;
    QTest::addRow("Face 0 from Pik") << 45 << "FaceIndex" << 0 << 0 << 0 << 0;
    QTest::addRow("Face 53 from Herz") << 30 << "FaceIndex" << 53 << 53 << 0 << 1;
    QTest::addRow("Face 53 from Kreuz keeps suit") << 3 << "FaceIndex" << 53 << 53 << 0 << 0;
    QTest::addRow("Face 27") << 1 << "FaceIndex" << 27 << 27 << 1 << 2;
}

// The property column selects which setter runs; the face, rank and suit columns are then read
// back through QTEST.
void TestCards::faceValueSuitSetters() {
    QFETCH(int, startFace);
    QFETCH(QString, property);
    QFETCH(int, value);
    PlayingCard c(startFace);
    if (property == QLatin1String("Value"))
        c.setValue(value);
    else if (property == QLatin1String("Suit"))
        c.setSuit(value);
    else
        c.setFaceIndex(value);
    QTEST(c.FaceIndex(), "face");
    QTEST(c.Value(), "rank");
    QTEST(c.Suit(), "suit");
}

// Implied valid ranges: face index 0..53, value up to 13, suit up to 3. The messages are compared
// character for character.
void TestCards::outOfRange_data() {
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("message");
    QTest::addRow("FaceIndex 54") << "FaceIndex" << 54
                                  << "Face - Index außerhalb des gültigen Bereiches.";
    QTest::addRow("FaceIndex -1") << "FaceIndex" << -1
                                  << "Face - Index außerhalb des gültigen Bereiches.";
    QTest::addRow("Value 14") << "Value" << 14 << "Value (Wert) außerhalb des gültigen Bereiches.";
    QTest::addRow("Suit 4") << "Suit" << 4 << "Suit außerhalb des gültigen Bereices.";
}

void TestCards::outOfRange() {
    QFETCH(QString, property);
    QFETCH(int, value);
    QFETCH(QString, message);
    // Starting at face 7 makes an unchanged card easy to tell apart after a rejected setter.
    PlayingCard c(7);
    try {
        if (property == QLatin1String("Value"))
            c.setValue(value);
        else if (property == QLatin1String("Suit"))
            c.setSuit(value);
        else
            c.setFaceIndex(value);
        // Reached only when the setter accepted the value without throwing.
        QFAIL("no exception");
    } catch (const EPlayingCard& e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(c.FaceIndex(), 7); // the old value stays
    // Checked after the catch, so every row also proves that the name is unchanged.
    QCOMPARE(c.CardName(), QStringLiteral("Kreuz Sieben"));
}

// Wert depends on the game kind: Skat counts Ass 11, Zehn 10, Bube 2 and Neun 0; Rommee counts Ass
// 11, Sieben 7 and König 10; Solitaer counts Ass 0.
void TestCards::wert_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("wert");
    const int skat = int(TSpielArt::saSkat), rommee = int(TSpielArt::saRommee),
              solitaer = int(TSpielArt::saSolitaer);
    QTest::addRow("Skat Ass") << skat << 1 << 11;
    QTest::addRow("Skat Zehn") << skat << 10 << 10;
    QTest::addRow("Skat Bube") << skat << 11 << 2;
    QTest::addRow("Skat Neun") << skat << 9 << 0;
    QTest::addRow("Rommee Ass") << rommee << 14 << 11;
    QTest::addRow("Rommee Sieben") << rommee << 20 << 7;
    QTest::addRow("Rommee König") << rommee << 26 << 10;
    QTest::addRow("Solitaer Ass") << solitaer << 1 << 0;
}

void TestCards::wert() {
    QFETCH(int, kind);
    QFETCH(int, n);
    PlayingCard c(n);
    // The game kind must be set before Wert is read, since the same card scores differently in
    // each kind.
    c.setSpielart(TSpielArt(kind));
    QTEST(c.Wert(), "wert");
}

// The deal must be the same on every platform for a given seed: pin the draws.
void TestCards::boundedDrawIsStable() {
    // Seed 42 with these golden draws ties the generator's output to fixed values on every
    // platform.
    tavo::Xoshiro256 gen(42);
    QList<int> draws;
    for (int i = 0; i < 8; ++i)
        draws << gen.bounded(53);
    const QList<int> golden = {45, 43, 1, 22, 21, 14, 18, 11};
    QCOMPARE(draws, golden);
    // Checks the range over 10000 draws with 7, a bound that is not a power of two.
    for (int i = 0; i < 10000; ++i) {
        const int r = gen.bounded(7);
        QVERIFY(r >= 0 && r < 7);
    }
}

// The appless main creates no QApplication; these tests need no widgets or event loop.
QTEST_APPLESS_MAIN(TestCards)
#include "tst_cards.moc"
