#pragma once

#include "shell/ZZMain.h"

#include <QList>
#include <functional>

// One row of the program table: the program ID, the screen class and its
// own caption, and the factory that makes the screen (empty until the
// screen exists in this build).
struct ProgramEntry {
    const char* programId;
    const char* screenClass;
    const char* caption;
    std::function<QWidget*()> create;
};

// The program table of this client.
const QList<ProgramEntry>& ProgramTable();

// This client's main window: the suite's main window with the program table.
class TfrmO0Main : public TfrmZZMain {
    Q_OBJECT

public:
    TfrmO0Main(const QString& projectId, const QString& dbUser, QWidget* parent = nullptr);

protected:
    QWidget* CreateScreen(const QString& programId) override;
};
