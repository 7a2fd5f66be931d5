// Feeds arbitrary bytes to the JSON reading of `anketer-cli build`, the same
// code from bytes to questionnaire as the command, and checks beyond "no
// crash" that what it takes comes back unchanged: the questionnaire built from
// the JSON shows as JSON that builds the same questionnaire again.
#include "cli/json_apply.h"
#include "cli/json_view.h"
#include "model/questionnaire.h"
#include "store/errors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using anketer::Questionnaire;

static void fail(const char *what)
{
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

static bool build(Questionnaire &questionnaire, const QByteArray &json)
{
    questionnaire.newQuestionnaire();
    try {
        applyQuestionnaireJson(questionnaire,
                               anketer::parseQuestionnaireJson(json, QStringLiteral("fuzz.json")));
    } catch (const anketer::Exception &) {
        return false; // the command's error: refused input
    }
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Questionnaire first;
    static Questionnaire second;
    const QByteArray json(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!build(first, json))
        return 0;
    const QByteArray shown = anketer::questionnaireJsonText(first);
    if (!build(second, shown)) {
        std::fprintf(stderr, "%s\n", shown.constData());
        fail("the JSON that show prints of a built questionnaire does not build again");
    }
    if (second.saveBytes() != first.saveBytes()) {
        std::fprintf(stderr, "built:\n%s\nagain:\n%s\n", shown.constData(),
                     anketer::questionnaireJsonText(second).constData());
        fail("building what show prints gives another questionnaire");
    }
    return 0;
}
