#pragma once
// The printable copy as one self-contained HTML5 page: UTF-8, its style sheet
// embedded, laid out for A4 when printed. Every text is escaped.

#include <QByteArray>

namespace anketer {

struct ExportDocument;

QByteArray exportHtml(const ExportDocument &document);

} // namespace anketer
