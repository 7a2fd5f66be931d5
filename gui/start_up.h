#pragma once
// The questionnaire a start with a file name shows: `anketer FILE` opens FILE
// as the Open command opens a chosen file.

#include <QString>

namespace anketer {

class TfmSchengenAgreement;

// Opens path in the window as Open does: all or nothing, the error box when
// the file cannot be read or would not load, leaving the fresh questionnaire.
// On success path, made absolute, is the current file name. The open dialog
// then starts at path, as after choosing it there. Returns whether it opened.
bool openAtStart(TfmSchengenAgreement &window, const QString &path);

} // namespace anketer
