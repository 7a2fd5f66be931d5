#pragma once
// One printed copy of several travellers (a family, a group): a first page
// listing them, then each traveller's copy from a new page, with its own page
// numbers and its name in its footers.

#include "export/export_document.h"

#include <QString>

#include <span>

namespace anketer {

// A traveller of the copy as the first page lists them.
struct TravellerEntry {
    QString name;     // surname, name and patronymic
    QString birthday; // the date text of the birth date
    QString file;     // the questionnaire's file as the user named it
};

// The first page: the application title, how many travellers, and a table
// of them in the order given.
ExportDocument travellersPage(std::span<const TravellerEntry> travellers);

// The caption of the first page's table and what stands for a missing name.
extern const QString TravellersTitle;
extern const QString UnnamedTraveller;

} // namespace anketer
