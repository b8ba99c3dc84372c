#pragma once

#include "common/Messages.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QStringList>

#include <functional>
#include <utility>

namespace testsupport {

// Installs itself as the message service while it lives: records every text
// and answers questions from a queue (then with `defaultAnswer`).
//
// Captioned boxes are recorded like the others (questions, errors) and their
// captions in `captions`. The save-file dialog records the proposed name and
// the filter and answers from `savePaths` (then "", a cancelled dialog), or
// shows the client's real dialog when `realSaveDialog` is set; opened
// documents are recorded in `opened`.
//
// With `realBoxes`, information and error boxes are also shown as real
// modal boxes, which take the keyboard from the screen as the user sees
// them; the test answers them (testsupport::answerModals).
class RecordingMessages : public MessageService {
public:
    RecordingMessages() { setMessageService(this); }
    ~RecordingMessages() override { setMessageService(nullptr); }

    void information(const QString& text) override
    {
        infos << text;
        showBox(QMessageBox::Information, text);
    }
    void error(const QString& text) override
    {
        errors << text;
        showBox(QMessageBox::Critical, text);
    }
    bool question(const QString& text) override
    {
        questions << text;
        // What happens while the question is open (another user at work).
        if (whileAsked) {
            const auto act = std::exchange(whileAsked, nullptr);
            act();
        }
        return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    }
    bool captionedQuestion(const QString& caption, const QString& text) override
    {
        captions << caption;
        return question(text);
    }
    void captionedError(const QString& caption, const QString& text) override
    {
        captions << caption;
        error(text);
    }
    QString saveFileName(QWidget* owner, const QString& proposedName, const QString& filter) override
    {
        proposedNames << proposedName;
        saveFilters << filter;
        if (realSaveDialog)
            return MessageService::saveFileName(owner, proposedName, filter);
        return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
    }
    bool openDocument(const QString& path) override
    {
        opened << path;
        return true;
    }

    void clear()
    {
        infos.clear();
        errors.clear();
        questions.clear();
        captions.clear();
        proposedNames.clear();
        saveFilters.clear();
        opened.clear();
    }

    bool realBoxes = false;
    QStringList infos;
    QStringList errors;
    QStringList questions;
    QList<bool> answers;
    bool defaultAnswer = true;
    // Runs once, the next time a question is asked, before it is answered.
    std::function<void()> whileAsked;

    QStringList captions;
    QStringList savePaths;
    bool realSaveDialog = false;
    QStringList proposedNames;
    QStringList saveFilters;
    QStringList opened;

private:
    void showBox(QMessageBox::Icon icon, const QString& text)
    {
        if (!realBoxes)
            return;
        QMessageBox box(icon, applicationTitle(), text, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
};

} // namespace testsupport
