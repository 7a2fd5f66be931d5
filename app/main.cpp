// Anketer: the questionnaire window and the About window.

#include "about_window.h"
#include "main_window.h"
#include "pictures.h"
#include "qt_dialogs.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("anketer"));
    QApplication::setApplicationVersion(QStringLiteral(ANKETER_VERSION));
    QApplication::setWindowIcon(anketer::programIcon());

    // The main window comes first; its creation runs New without a question.
    anketer::QtDialogs dialogs;
    anketer::TfmSchengenAgreement fmSchengenAgreement(dialogs);
    anketer::TfmAbout fmAbout(&fmSchengenAgreement);
    fmSchengenAgreement.setAboutWindow([&fmAbout] { fmAbout.showModal(); });

    fmSchengenAgreement.showCentred();
    return application.exec();
}
