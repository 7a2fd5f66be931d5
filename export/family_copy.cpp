/*
 * Builds the opening page of a joint copy as an ordinary ExportDocument, so the HTML and PDF
 * writers lay it out just as they do a traveller's copy.
 */
#include "export/family_copy.h"

#include "model/catalogue.h"

namespace anketer {

const QString TravellersTitle = QStringLiteral("Путешественники");
const QString UnnamedTraveller = QStringLiteral("(имя не указано)");

ExportDocument travellersPage(std::span<const TravellerEntry> travellers)
{
    ExportTable table;
    table.columns = {QStringLiteral("Фамилия, Имя, Отчество"), QStringLiteral("Дата рождения"),
                     QStringLiteral("Файл")};
    // HTML uses these as shares of their sum: 320 of 690 gives a 46.4% column.
    table.widths = {320, 110, 260};
    table.centred = {false, true, false};
    for (const TravellerEntry &traveller : travellers)
        table.rows.append(
            {printableText(traveller.name.isEmpty() ? UnnamedTraveller : traveller.name),
             printableText(traveller.birthday), printableText(traveller.file)});
    ExportDocument document;
    document.title = applicationTitle();
    // The date slot carries the head count: three travellers print as "Путешественников: 3".
    document.date = {
        QStringLiteral("Путешественников"), QString::number(travellers.size()), {}, false};
    // The block's own caption stays empty, so the title appears once, as the page heading.
    document.pages.append({TravellersTitle, {}, {{{}, {}, std::move(table)}}});
    return document;
}

} // namespace anketer
