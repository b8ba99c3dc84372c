/*
 * Both ExportGrid overloads of TfrmZOI010 answer false and use neither argument.
 */
#include "framework/ZOI010.h"

bool TfrmZOI010::ExportGrid(TRealDBGrid*, const QString&)
{
    return false;
}

bool TfrmZOI010::ExportGrid(TRealGrid*, const QString&)
{
    return false;
}
