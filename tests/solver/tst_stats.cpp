// SPDX-License-Identifier: GPL-3.0-or-later
// The share's interval and the quantiles of the solver's summary.
#include "solver/stats.h"

#include <QTest>

using namespace tavo::solver;

// Exercises wilson95 against Wilson score reference values and quantile on the values 1..100 given
// in descending order, plus the empty case of each.
class TestStats : public QObject {
    Q_OBJECT

private slots:
    // Reference values of the Wilson score interval at z = 1.96.
    void wilson_data() {
        QTest::addColumn<int>("successes");
        QTest::addColumn<int>("trials");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addRow("half") << 50 << 100 << 0.40383 << 0.59617;
        // With no successes the lower bound is pinned at 0, and with no trials at all the test
        // expects the whole range 0..1.
        QTest::addRow("none of ten") << 0 << 10 << 0.0 << 0.27753;
        QTest::addRow("all of ten") << 10 << 10 << 0.72247 << 1.0;
        QTest::addRow("no trials") << 0 << 0 << 0.0 << 1.0;
    }
    void wilson() {
        QFETCH(int, successes);
        QFETCH(int, trials);
        QFETCH(double, low);
        QFETCH(double, high);
        const Interval i = wilson95(successes, trials);
        // The reference values carry five decimals, so a 1e-4 tolerance checks them without
        // depending on the last digit.
        QVERIFY2(qAbs(i.low - low) < 1e-4, qPrintable(QString::number(i.low)));
        QVERIFY2(qAbs(i.high - high) < 1e-4, qPrintable(QString::number(i.high)));
    }

    void quantiles_data() {
        QTest::addColumn<double>("q");
        QTest::addColumn<double>("expected");
        // The expected values match rank ceil(q × 100) among 1..100 (0.5 gives 50, 0.99 gives 99,
        // 1.0 gives 100), with q = 0 giving the smallest value.
        QTest::addRow("median") << 0.5 << 50.0;
        QTest::addRow("99th") << 0.99 << 99.0;
        QTest::addRow("max") << 1.0 << 100.0;
        QTest::addRow("min") << 0.0 << 1.0;
    }
    void quantiles() {
        QFETCH(double, q);
        QFETCH(double, expected);
        std::vector<double> values;
        // Filling from 100 down makes quantile give the right answer only if it does not rely on
        // its input already being sorted.
        for (int v = 100; v >= 1; --v) // unsorted on purpose
            values.push_back(v);
        QCOMPARE(quantile(values, q), expected);
        // An empty list is expected to give 0.0 for every q.
        QCOMPARE(quantile({}, q), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestStats)
#include "tst_stats.moc"
