#pragma once

#include "common/Messages.h"

#include <QList>
#include <QStringList>

namespace testsupport {

// Installs itself as the message service while it lives: records every text
// and answers questions from a queue (then with `defaultAnswer`).
class RecordingMessages : public MessageService {
public:
    RecordingMessages() { setMessageService(this); }
    ~RecordingMessages() override { setMessageService(nullptr); }

    void information(const QString& text) override { infos << text; }
    void error(const QString& text) override { errors << text; }
    bool question(const QString& text) override
    {
        questions << text;
        return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    }

    void clear() { infos.clear(); errors.clear(); questions.clear(); }

    QStringList infos;
    QStringList errors;
    QStringList questions;
    QList<bool> answers;
    bool defaultAnswer = true;
};

} // namespace testsupport
