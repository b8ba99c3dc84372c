#pragma once

#include <QString>
#include <QStringList>

// The data module: owns the session set-up and the one connection dbsDB for
// the life of the process.
class TfrmZZD000 {
public:
    TfrmZZD000() = default;
    ~TfrmZZD000();
    TfrmZZD000(const TfrmZZD000&) = delete;
    TfrmZZD000& operator=(const TfrmZZD000&) = delete;

    // Sets the session values from the executable's folder and the
    // launcher's arguments and connects. Answers false (after the error
    // box) when the arguments are not the launcher's four, or when the
    // employee number is not in the employee master (the connection is
    // closed again): the application must then end without a main window.
    // A failed connection is not examined here; the main window finds the
    // connection closed.
    bool DataModuleCreate(const QString& exeDir, const QStringList& args);
};
