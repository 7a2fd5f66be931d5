#include "store/errors.h"

namespace anketer {

Exception::Exception(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toStdString())
{
}

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void raiseFormatError(int code)
{
    throw EReadError(QStringLiteral("Ошибка в формате входного файла (доп. код #%1)")
                         .arg(code, 3, 10, QLatin1Char('0')));
}

} // namespace anketer
