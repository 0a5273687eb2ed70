#ifndef MODELSERVER_H
#define MODELSERVER_H

#include <oaidl.h>

// A tiny in-process COM server: the registry of the Wine prefix names this DLL as the server
// of the office programs' class ids, and each object it hands out is made by the creator that
// the test process has set for that class id.
#ifdef KALVOR_MODELSERVER_BUILD
#define KALVOR_MODELSERVER_API extern "C" __declspec(dllexport)
#else
#define KALVOR_MODELSERVER_API extern "C" __declspec(dllimport)
#endif

using ModelServerCreator = IDispatch *(*)();

// The spreadsheet's and the text program's class ids, as the prefix registers them.
// {28DBA0F4-1E25-44B8-A332-7F5FD216BB99} and {31EF1FE3-A327-45F0-8922-E35C9F255820}
KALVOR_MODELSERVER_API const CLSID *modelServerExcelClass();
KALVOR_MODELSERVER_API const CLSID *modelServerWordClass();

// creator returns an object with one reference for the caller, or null.
KALVOR_MODELSERVER_API void modelServerSetCreator(const CLSID *clsid, ModelServerCreator creator);

#endif
