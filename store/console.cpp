/*
 * Sends bytes unchanged to the C library's stdout and stderr, each behind one shared object.
 * Writes to standard output report nothing themselves, so callers learn of a loss from finish().
 */
#include "store/console.h"

#include "store/errors.h"

#include <cstdio>

namespace anketer {

namespace {

class StandardOutput final : public Output {
public:
    void write(QByteArrayView bytes) override
    {
        std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout);
    }
    void finish() override
    {
        // The stream's error flag stays set after a failed fwrite, so an earlier loss is caught
        // even when this last flush succeeds.
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            throw EWriteError(QStringLiteral("Stream write error"));
    }
};

class StandardError final : public Output {
public:
    void write(QByteArrayView bytes) override
    {
        std::fwrite(bytes.data(), 1, size_t(bytes.size()), stderr);
        std::fflush(stderr);
    }
    void finish() override { std::fflush(stderr); }
};

} // namespace

Output &standardOutput()
{
    static StandardOutput output;
    return output;
}

Output &standardError()
{
    static StandardError output;
    return output;
}

} // namespace anketer
