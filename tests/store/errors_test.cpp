// The one text a failure is shown with, in the error box and by anketer-cli.

#include "store/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace anketer {
namespace {

struct MessageCase {
    // Serves both as the printed form of the case and as the suffix of the test's name, so it may
    // hold only letters and digits and must be unique in the suite.
    const char *name;
    std::function<void()> raise;
    QString message;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const MessageCase &c, std::ostream *out)
{
    *out << c.name;
}

class MessageOf : public testing::TestWithParam<MessageCase> {};

TEST_P(MessageOf, GivesTheTextTheUserSees)
{
    QString message;
    try {
        GetParam().raise();
    } catch (...) {
        // The call has to stay inside the handler: after it ends, std::current_exception() no
        // longer gives the raised exception. Catching everything lets the int of AnythingElse get
        // here too.
        message = messageOf(std::current_exception());
    }
    EXPECT_EQ(message, GetParam().message);
}

// The five cases cover the program's own exceptions, whose text is passed on unchanged,
// std::bad_alloc with a fixed text, other standard exceptions read as UTF-8, and a thrown value
// that is no exception class.
INSTANTIATE_TEST_SUITE_P(
    Failures, MessageOf,
    testing::Values(
        MessageCase{"OwnMessage", [] { throw EWriteError(QStringLiteral("Stream write error")); },
                    QStringLiteral("Stream write error")},
        MessageCase{"CyrillicOwnMessage",
                    [] { throw EComponentError(QStringLiteral("Компонент x не найден")); },
                    QStringLiteral("Компонент x не найден")},
        MessageCase{"OutOfMemory", [] { throw std::bad_alloc(); }, QStringLiteral("Out of memory")},
        MessageCase{
            "StandardExceptionAsUtf8",
            [] { throw std::runtime_error("\xd0\xbe\xd1\x88\xd0\xb8\xd0\xb1\xd0\xba\xd0\xb0"); },
            QStringLiteral("ошибка")},
        MessageCase{"AnythingElse", [] { throw 42; }, QStringLiteral("Unknown error")}),
    [](const testing::TestParamInfo<MessageCase> &info) { return std::string(info.param.name); });

} // namespace
} // namespace anketer
