#pragma once
// The printable copy as an A4 PDF with its fonts embedded, laid out by Qt's
// text document; the lists' tables repeat their header row on every page.
// Needs a QGuiApplication for the fonts and makes one (on the offscreen
// platform unless another is chosen) when none exists.

#include <QByteArray>

namespace anketer {

struct ExportDocument;

QByteArray exportPdf(const ExportDocument &document);

} // namespace anketer
