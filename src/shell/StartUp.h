#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class TfrmO0Main;
class TfrmZZD000;

// The client's program ID in the menu tables: the executable's file name
// without extension, in upper case.
QString ProjectIdOf(const QString& executablePath);

// Creates the data module's session and connection, then the main window.
// Returns the main window ready to be shown, or nullptr when the application
// must end (wrong arguments, no connection); the user has been told why.
std::unique_ptr<TfrmO0Main> StartClient(TfrmZZD000& dataModule, const QString& exeDir, const QStringList& args,
                                        const QString& projectId);

// Exit statuses of the client: a normal close (and a second start that hands
// over to the running client) ends with 0; a start refused with a message
// (not started by the launcher, no connection, a database of an unknown
// version, an employee number not in the employee master) with 1.
enum ClientExit { ExitNormal = 0, ExitRefused = 1 };

// The process entry of the client.
int RunClient(int argc, char** argv);
