#include "platform/QtSetupWatch.hpp"

#include "core/runtime/StandardError.hpp"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace vesk {

// Copied as it comes: the plugin whose strings a message points at may be unloaded before the end.
struct Message {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

struct QtSetupWatch::Held {
    std::string cannotConnect;
    std::vector<Message> messages;
    bool unconnected = false;
};

namespace {

// A message handler is a plain function: the watch it serves waits here. Any thread may log.
std::mutex watching;
QtSetupWatch::Held* current = nullptr;
QtMessageHandler previous = nullptr;

void passOn(const Message& message) {
    const QMessageLogContext context(message.file.constData(), message.line, message.function.constData(),
                                     message.category.constData());
    previous(message.type, context, message.text);
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::unique_lock lock(watching);
    if (!current) {
        // Logged as the watch ended.
        lock.unlock();
        previous(type, context, text);
        return;
    }
    QtSetupWatch::Held& held = *current;
    if (type != QtFatalMsg) {
        held.unconnected = held.unconnected || (QByteArray(context.category) == "qt.qpa.xcb" &&
                                                text.startsWith("could not connect to display"));
        held.messages.push_back({type, context.file, context.line, context.function, context.category, text});
        return;
    }
    if (held.unconnected) {
        // Nothing is open yet that an exit would have to close first.
        sayOnStderr(held.cannotConnect);
        ::_exit(1);
    }
    for (const Message& message : held.messages)
        passOn(message);
    previous(type, context, text);
}

} // namespace

QtSetupWatch::QtSetupWatch(std::string cannotConnect)
    : held_(std::make_unique<Held>(Held{std::move(cannotConnect), {}, false})) {
    const std::lock_guard lock(watching);
    current = held_.get();
    previous = qInstallMessageHandler(onMessage);
}

QtSetupWatch::~QtSetupWatch() {
    {
        const std::lock_guard lock(watching);
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    for (const Message& message : held_->messages)
        passOn(message);
}

} // namespace vesk
