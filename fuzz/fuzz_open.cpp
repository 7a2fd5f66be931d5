// Feeds arbitrary bytes to the same Open as the program and checks two
// properties beyond "no crash":
//  - a file that fails to open leaves the questionnaire exactly as it was;
//  - a file that opens saves to bytes that open again to the same values, and
//    saving those gives the identical bytes.
#include "model/questionnaire.h"
#include "store/errors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using anketer::Questionnaire;

// Every value, enabled state and caption of every component.
static QByteArray snapshot(Questionnaire &q)
{
    QByteArray out;
    for (int i = 0; i < q.componentCount(); ++i) {
        const anketer::Field &f = q.component(i);
        out += f.textBytes() + '\0' + QByteArray::number(f.date(), 'g', 17) + '\0' +
               QByteArray::number(f.spinValue()) + char(f.checked()) +
               QByteArray::number(f.itemIndex()) + char(f.enabled()) + f.caption().toUtf8() +
               QByteArray::number(f.selectedIndex()) + '\0';
        for (const anketer::ListRow &row : f.rows()) {
            out += row.caption + '\1';
            for (const QByteArray &cell : row.subItems)
                out += cell + '\2';
        }
    }
    return out;
}

static void fail(const char *what)
{
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Questionnaire *questionnaire = [] {
        auto *q = new Questionnaire;
        q->newQuestionnaire();
        return q;
    }();
    Questionnaire &q = *questionnaire;
    q.newQuestionnaire();
    const QByteArray before = snapshot(q);
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    try {
        q.openBytes(bytes);
    } catch (const anketer::Exception &) {
        if (snapshot(q) != before)
            fail("a failed open changed the questionnaire");
        return 0;
    }

    const QByteArray first = q.saveBytes();
    // Open starts with New, so a second questionnaire kept for the process is as fresh.
    static Questionnaire again;
    try {
        again.openBytes(first);
    } catch (const anketer::Exception &e) {
        std::fprintf(stderr, "reopen failed: %s\n", e.what());
        fail("a saved questionnaire does not open again");
    }
    if (again.saveBytes() != first)
        fail("saving a reopened questionnaire gives different bytes");
    return 0;
}
