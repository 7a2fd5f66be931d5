#pragma once
// The printable copy as one self-contained HTML5 page: UTF-8, its style sheet
// embedded, laid out for A4 when printed. Every text is escaped.

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <span>

namespace anketer {

struct ExportDocument;

QByteArray exportHtml(const ExportDocument &document);

// The same bytes given to write in pieces (about 32 K characters each) as the
// copy is written row by row, none of them the whole text.
void writeHtml(const ExportDocument &document, const std::function<void(QByteArrayView)> &write);

// One page of several copies: the first page (export/family_copy.h), then
// the copies in their order, each printed from a new page whose footer
// names its traveller.
QByteArray exportHtml(const ExportDocument &first, std::span<const ExportDocument> copies);
void writeHtml(const ExportDocument &first, std::span<const ExportDocument> copies,
               const std::function<void(QByteArrayView)> &write);

} // namespace anketer
