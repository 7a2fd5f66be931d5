#pragma once

#include <QLabel>

namespace anketer {

// A page's title strip: centred bold text in a sunken frame.
class TitleStrip final : public QLabel {
    Q_OBJECT
public:
    TitleStrip(const QString &title, QWidget *parent);
};

} // namespace anketer
