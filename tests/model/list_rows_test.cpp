// The packed rows of a list view against a plain list of rows: every change
// leaves each row's cells exactly as the plain list holds them.

#include "model/list_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace anketer;

namespace {

std::vector<QByteArray> cellsOf(const ListRows &rows, qsizetype row)
{
    std::vector<QByteArray> cells;
    for (qsizetype cell = 0; cell < rows.cellCount(row); ++cell)
        cells.push_back(rows.cell(row, cell).toByteArray());
    return cells;
}

void expectSame(const ListRows &rows, const std::vector<std::vector<QByteArray>> &plain)
{
    ASSERT_EQ(rows.size(), qsizetype(plain.size()));
    for (qsizetype row = 0; row < rows.size(); ++row)
        EXPECT_EQ(cellsOf(rows, row), plain[size_t(row)]) << "row " << row;
}

// Texts of every length from empty to past a short string's 255 bytes.
QByteArray textOf(std::mt19937 &random)
{
    static const int lengths[] = {0, 1, 7, 8, 9, 200, 255, 256, 1000};
    const int length = lengths[random() % std::size(lengths)];
    return QByteArray(length, char('a' + random() % 26));
}

TEST(ListRows, EveryChangeKeepsTheOtherRowsAsTheyWere)
{
    std::mt19937 random(20240315);
    ListRows rows;
    std::vector<std::vector<QByteArray>> plain;
    for (int step = 0; step < 4000; ++step) {
        const int what = int(random() % 10);
        const qsizetype count = qsizetype(plain.size());
        if (what < 3 || count == 0) {
            const QByteArray caption = textOf(random);
            rows.append(caption);
            plain.push_back({caption});
        } else if (what < 6) {
            const QByteArray text = textOf(random);
            rows.appendToLast(text);
            plain.back().push_back(text);
        } else if (what < 8) {
            const qsizetype row = qsizetype(random() % size_t(count));
            const qsizetype cell = qsizetype(random() % plain[size_t(row)].size());
            const QByteArray text = textOf(random);
            rows.replace(row, cell, text);
            plain[size_t(row)][size_t(cell)] = text;
        } else if (what < 9) {
            const qsizetype row = qsizetype(random() % size_t(count));
            rows.remove(row);
            plain.erase(plain.begin() + row);
        } else if (random() % 50 == 0) {
            rows.clear();
            plain.clear();
        }
        if (step % 97 == 0)
            expectSame(rows, plain);
    }
    expectSame(rows, plain);
}

// A cell taken from the list itself is copied whole although the list grows
// or shifts while it is stored.
TEST(ListRows, ACellOfTheListItselfCanBeStoredBack)
{
    ListRows rows;
    rows.append("caption");
    rows.appendToLast(QByteArray(300, 'x'));
    for (int i = 0; i < 20; ++i)
        rows.appendToLast(rows.cell(0, 1));
    rows.append(rows.cell(0, 0));
    rows.replace(0, 0, rows.cell(0, 1));
    EXPECT_EQ(rows.cellCount(0), 22);
    for (qsizetype cell = 0; cell < rows.cellCount(0); ++cell)
        EXPECT_EQ(rows.cell(0, cell), QByteArray(300, 'x')) << cell;
    EXPECT_EQ(cellsOf(rows, 1), std::vector<QByteArray>{"caption"});
}

} // namespace
