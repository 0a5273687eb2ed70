#ifndef CALCRESULT_H
#define CALCRESULT_H

// What the library's entry point toCalc returns. The numbers cross the library's boundary
// and are read by the program: they never change.
namespace CalcResult {
enum Code
{
    Done = 0,
    OpenerFailed = -1,
    NoCodec = -2,
    TemplateUnreadable = -3,
    WriteFailed = -4,
};
} // namespace CalcResult

#endif // CALCRESULT_H
