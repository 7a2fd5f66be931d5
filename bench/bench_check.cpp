// The content check over long lists: each rule on its own and the whole
// table, over a questionnaire whose four lists hold 10^3 to 10^5 rows each.
// The time per row (per_row) stays flat as the lists grow when every rule
// takes linear time.

#include "model/check_rules.h"
#include "model/date_text.h"
#include "model/questionnaire.h"
#include "store/text_codec.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QHash>

#include <memory>

namespace {

using namespace anketer;

const QDate Today(2024, 3, 20);

QByteArray bytes(const QString &text)
{
    return toWindows1251(text, u"bench");
}

void appendRow(Field &list, const QStringList &cells)
{
    list.appendRow(bytes(cells.front()));
    for (qsizetype i = 1; i < cells.size(); ++i)
        list.appendSubItem(bytes(cells[i]));
}

// A filled questionnaire whose lists hold rows rows each: distinct people and
// trips, every hundredth row a repeat of the one before, every tenth name
// typed with a Latin letter or on the Latin layout, so that the rules find
// something as they go.
std::unique_ptr<Questionnaire> questionnaireWithLists(qsizetype rows)
{
    auto q = std::make_unique<Questionnaire>();
    q->field("dtpDate").setDay(QDate(2024, 3, 15));
    q->field("lbedSurname").setText(QStringLiteral("Смирнова"));
    q->field("lbedName").setText(QStringLiteral("Ольга"));
    q->field("dtpBirthday").setDay(QDate(1950, 5, 21));
    q->field("cbxFamilyStatus").setItemIndex(1);
    q->field("lbedPartnerName").setText(QStringLiteral("Смирнов Алексей"));
    q->field("dtpPartnerBirthday").setDay(QDate(1949, 9, 2));
    const QString names[] = {QStringLiteral("Орлова Марина"), QStringLiteral("Петрoв Пётр"),
                             QStringLiteral("Bdfyjd Bdfy")};
    for (qsizetype row = 0; row < rows; ++row) {
        const qsizetype seed = row % 100 == 99 ? row - 1 : row;
        const QString name =
            names[seed % 10 == 3 ? 1 + (seed / 10) % 2 : 0] + u' ' + QString::number(seed);
        const QDate born = QDate(1965, 1, 1).addDays(seed % 15000);
        const QString bornText = dateText(born, currentDatePattern());
        appendRow(q->field("lvChildren"), {name, bornText, QStringLiteral("Иванов Иван"),
                                           QStringLiteral("1"), QStringLiteral("Нет")});
        appendRow(q->field("lvBrothers"),
                  {name, bornText, QString(), QStringLiteral("0"), QStringLiteral("Нет")});
        appendRow(q->field("lvFriends"), {name, bornText});
        const QDate start = QDate(1915, 1, 1).addDays(seed % 40000);
        appendRow(q->field("lvCountries"),
                  {dateText(start, currentDatePattern()),
                   dateText(start.addDays(seed % 20 - 2), currentDatePattern()),
                   QStringLiteral("Италия"), dateText(start.addDays(-30), currentDatePattern()),
                   QStringLiteral("туристическая %1").arg(seed), QStringLiteral("Италии, Москва")});
    }
    return q;
}

const Questionnaire &questionnaire(qsizetype rows)
{
    static QHash<qsizetype, std::shared_ptr<Questionnaire>> made;
    auto it = made.find(rows);
    if (it == made.end())
        it = made.insert(rows, std::shared_ptr<Questionnaire>(questionnaireWithLists(rows)));
    return **it;
}

void report(benchmark::State &state, qsizetype rows, std::size_t findings)
{
    // Rows of all four lists, each read once by each rule that reads lists.
    state.counters["per_row"] =
        benchmark::Counter(double(4 * rows), benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
    state.counters["findings"] = double(findings);
}

// One rule; range(0) is its place in the table.
void BM_CheckRule(benchmark::State &state)
{
    const auto rules = checkRules().subspan(std::size_t(state.range(0)), 1);
    const qsizetype rows = state.range(1);
    const Questionnaire &q = questionnaire(rows);
    state.SetLabel(rules.front().id);
    std::size_t findings = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(findings = checkQuestionnaire(q, Today, rules).size());
    report(state, rows, findings);
}

void BM_CheckAll(benchmark::State &state)
{
    const qsizetype rows = state.range(0);
    const Questionnaire &q = questionnaire(rows);
    std::size_t findings = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(findings = checkQuestionnaire(q, Today).size());
    report(state, rows, findings);
}

void ruleArguments(benchmark::internal::Benchmark *b)
{
    for (int rule = 0; rule < int(checkRules().size()); ++rule)
        for (const int rows : {1000, 10000, 100000})
            b->Args({rule, rows});
}

BENCHMARK(BM_CheckRule)->Apply(ruleArguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckAll)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Dates in rows as the C locale's settings write them: day.month.year.
    const QLocale locale = QLocale::c();
    setDatePatternOverride(&locale);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setDatePatternOverride(nullptr);
    return 0;
}
