// Date-time serials: days since the last days of 1899, the time of day as the fraction.

#include "store/date_serial.h"

#include <gtest/gtest.h>

#include <QTime>

#include <limits>

using namespace anketer;

namespace {

TEST(DateSerial, CountsDaysFromTheLastDaysOf1899)
{
    // The dates and serials are whole numbers, so both directions are compared exactly, with no
    // tolerance.
    struct Case {
        QDate date;
        double serial;
    };
    const Case cases[] = {
        {QDate(1899, 12, 30), 0},   {QDate(1899, 12, 31), 1},    {QDate(1900, 1, 1), 2},
        {QDate(2000, 1, 1), 36526}, {QDate(2024, 3, 15), 45366}, {QDate(9999, 12, 31), 2958465},
        {QDate(1899, 12, 29), -1},  {QDate(1, 1, 1), -693593},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(serialFromDate(c.date), c.serial) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(dateFromSerial(c.serial), c.date) << c.serial;
        // Adding a time of day must not change the day. For 29.12.1899 the serial -1 becomes -1.75
        // and still has to give -1; rounding down would give -2, a day too early.
        EXPECT_EQ(dateFromSerial(c.serial + (c.serial < 0 ? -0.75 : 0.75)), c.date) << c.serial;
    }
    // Whole days are truncated toward zero.
    EXPECT_EQ(dateFromSerial(-0.5), QDate(1899, 12, 30));
    // An invalid date gives the same serial as 30.12.1899, so a caller can't tell the two apart
    // from the number.
    EXPECT_EQ(serialFromDate(QDate()), 0);
    for (double odd : {std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity(), 1e300, -1e300})
        EXPECT_FALSE(dateFromSerial(odd).isValid()) << odd;
}

TEST(DateSerial, TimeOfDayIsTheFractionCountingAwayFromTheEpoch)
{
    EXPECT_DOUBLE_EQ(serialFromDateTime(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    // Day -1 at 06:00 is -1 - 0.25, because the fraction is taken away from a negative day.
    EXPECT_DOUBLE_EQ(serialFromDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    // 20:01:33.530 is 72093.53 s of 86400. Doubles near 36526 lie about 7e-12 apart, hence the
    // tolerance of 1e-11.
    EXPECT_NEAR(serialFromDateTime(QDateTime(QDate(2000, 1, 1), QTime(20, 1, 33, 530))) - 36526,
                0.83441585648, 1e-11);
}

TEST(DateSerial, NowCanBeFixedAndRestored)
{
    setNowSerialOverride([] { return 45366.5; });
    EXPECT_EQ(nowSerial(), 45366.5);
    // An empty function brings back the real clock; without this the fixed time would reach later
    // tests in the same process.
    setNowSerialOverride({});
    EXPECT_NEAR(nowSerial(), serialFromDateTime(QDateTime::currentDateTime()), 1.0 / 24);
}

} // namespace
