// The Latin lines of the printable copy: which values get one, in which case,
// and none at all when they are left out.

#include "export/export_document.h"
#include "model/catalogue.h"
#include "model/field.h"
#include "model/questionnaire.h"
#include "store/text_codec.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace anketer {
namespace {

// Names of persons and places; every other text field keeps the typed case.
const std::set<std::string> NameAndPlaceFields = {
    "lbedSurname",           "lbedName",       "lbedPatronymic",
    "lbedFormerNames",       "lbedBurnPlace",  "lbedPartnerName",
    "lbedPartnerFormerName", "lbedFatherName", "lbedMotherName",
    "lbedResponsiblePerson",
};

// The literals in this file are UTF-8, while list cells are handed over as Windows-1251 bytes, so
// the text passes through QString on its way.
QByteArray cp1251(const char *text)
{
    return toWindows1251(QString::fromUtf8(text), u"test");
}

// Every text field holds its own name followed by "Жук", so that each line
// of the copy tells which field it comes from.
void fillEveryTextWithZhuk(Questionnaire &questionnaire)
{
    questionnaire.newQuestionnaire();
    for (const CatalogueEntry &entry : catalogue()) {
        // Entries of other kinds stay unfilled, so their printed values lack the " Жук" ending by
        // which the first test tells typed texts from the rest.
        if (entry.tag == DocumentTag && entry.kind == Kind::LabeledEdit)
            questionnaire.field(entry.name)
                .setText(QString::fromLatin1(entry.name) + QStringLiteral(" Жук"));
    }
}

TEST(LatinLines, NamesAndPlacesInCapitalsOtherTextsAsTyped)
{
    Questionnaire questionnaire;
    fillEveryTextWithZhuk(questionnaire);
    const ExportDocument document = exportDocument(questionnaire);
    EXPECT_EQ(document.latinNote, LatinNote);
    EXPECT_TRUE(document.date.latin.isEmpty()) << "a date has no Latin line";

    int texts = 0;
    std::set<std::string> capitals;
    for (const ExportPage &page : document.pages)
        for (const ExportBlock &block : page.blocks)
            for (const ExportField &field : block.fields) {
                if (!field.value.endsWith(QStringLiteral(" Жук"))) {
                    // Check boxes and the family status are the program's own words.
                    EXPECT_TRUE(field.latin.isEmpty()) << field.value.toStdString();
                    continue;
                }
                ++texts;
                // The ending is a space and three letters, so cutting four characters from
                // "lbedSurname Жук" gives back "lbedSurname".
                const QString name = field.value.chopped(4);
                // Field names are already Latin letters, so only their case can change:
                // "LBEDSURNAME ZHUK" for a name or place, the unchanged name and "Zhuk" otherwise.
                if (field.latin == name.toUpper() + QStringLiteral(" ZHUK"))
                    capitals.insert(name.toStdString());
                else
                    EXPECT_EQ(field.latin, name + QStringLiteral(" Zhuk"));
            }
    // Comparing whole sets fails both ways: a listed field left in its typed case is missing here,
    // and an unlisted one in capitals is extra.
    EXPECT_EQ(capitals, NameAndPlaceFields);
    // With no more texts than listed names, the typed-case branch above might never have run.
    EXPECT_GT(texts, int(NameAndPlaceFields.size()));
}

TEST(LatinLines, ListCellsByColumn)
{
    Questionnaire questionnaire;
    questionnaire.newQuestionnaire();
    Field &children = questionnaire.field("lvChildren");
    // appendRow brings the first cell and each appendSubItem one more: five cells here and six for
    // the trip below, the widths by which tableOf finds the two lists.
    children.appendRow(cp1251("Жукова Яна"));
    for (const char *cell : {"01.02.2010", "Щукин Юрий", "0", "Да"})
        children.appendSubItem(cp1251(cell));
    Field &trips = questionnaire.field("lvCountries");
    trips.appendRow(cp1251("01.02.2015"));
    for (const char *cell : {"10.02.2015", "Германия", "2015", "туристическая", "Германии, Москва"})
        trips.appendSubItem(cp1251(cell));

    // Lists without rows are passed over, since another list may have as many columns. When
    // nothing matches, the result is an empty table, which the size checks below catch before a
    // row is indexed.
    const auto tableOf = [](const ExportDocument &document, int columns) {
        for (const ExportPage &page : document.pages)
            for (const ExportBlock &block : page.blocks)
                if (block.table && block.table->columns.size() == columns &&
                    !block.table->rows.isEmpty())
                    return *block.table;
        return ExportTable();
    };
    const ExportDocument document = exportDocument(questionnaire);
    const ExportTable childTable = tableOf(document, 5);
    ASSERT_EQ(childTable.latinRows.size(), 1);
    // A Latin row keeps a place for every column, empty where the cell has no Latin line, as for
    // the date, the "0" and the "Да".
    EXPECT_EQ(childTable.latinRows[0], QStringList({"ZHUKOVA IANA", "", "SHCHUKIN IURII", "", ""}))
        << "yes or no is no typed text";
    const ExportTable tripTable = tableOf(document, 6);
    ASSERT_EQ(tripTable.latinRows.size(), 1);
    // The column decides the case: the country and the last cell turn to capitals, while
    // "туристическая" stays in small letters.
    EXPECT_EQ(tripTable.latinRows[0],
              QStringList({"", "", "GERMANIIA", "", "turisticheskaia", "GERMANII, MOSKVA"}));

    const ExportDocument without = exportDocument(questionnaire, {.latin = false});
    EXPECT_TRUE(without.latinNote.isEmpty());
    EXPECT_TRUE(tableOf(without, 5).latinRows.isEmpty());
    // An empty table from tableOf would also have no Latin rows; equal rows show that the list was
    // found and kept its cells.
    EXPECT_EQ(tableOf(without, 5).rows, childTable.rows);
}

TEST(LatinLines, LeftOutWhenAsked)
{
    Questionnaire questionnaire;
    fillEveryTextWithZhuk(questionnaire);
    const ExportDocument with = exportDocument(questionnaire);
    const ExportDocument without = exportDocument(questionnaire, {.latin = false});
    // The loops index both copies by the positions of the first, so differing page counts must end
    // the test here.
    ASSERT_EQ(with.pages.size(), without.pages.size());
    for (qsizetype p = 0; p < with.pages.size(); ++p)
        for (qsizetype b = 0; b < with.pages[p].blocks.size(); ++b)
            for (qsizetype f = 0; f < with.pages[p].blocks[b].fields.size(); ++f) {
                const ExportField &a = with.pages[p].blocks[b].fields[f];
                const ExportField &b2 = without.pages[p].blocks[b].fields[f];
                EXPECT_EQ(a.value, b2.value);
                EXPECT_TRUE(b2.latin.isEmpty());
            }
}

} // namespace
} // namespace anketer
