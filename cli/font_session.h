#pragma once
// What a PDF export needs of Qt Gui in a tool without a window: fonts come
// from a QGuiApplication, made here on the offscreen platform (unless another
// is chosen) when none exists, for as long as the session lasts. Qt's own
// diagnostics (such as a missing XDG_RUNTIME_DIR on a machine without a
// desktop session) are no output of the tool, so they are silenced meanwhile;
// critical and fatal messages still pass.

#include <QtGlobal>

#include <memory>

class QGuiApplication;

namespace anketer {

class FontSession {
public:
    FontSession();
    ~FontSession();
    FontSession(const FontSession &) = delete;
    FontSession &operator=(const FontSession &) = delete;

private:
    QtMessageHandler m_previousHandler;
    std::unique_ptr<QGuiApplication> m_application;
};

} // namespace anketer
