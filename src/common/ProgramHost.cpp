/*
 * Holds the process's one ProgramHost in a file-level pointer; RequestOpenProgram forwards to it,
 * answering false while unset.
 */
#include "common/ProgramHost.h"

namespace {
ProgramHost* g_host = nullptr;
}

ProgramHost* ProgramHost::instance()
{
    return g_host;
}

void ProgramHost::setInstance(ProgramHost* host)
{
    g_host = host;
}

bool RequestOpenProgram(const QString& caption, const QString& programId)
{
    return g_host ? g_host->OpenProgram(caption, programId) : false;
}
