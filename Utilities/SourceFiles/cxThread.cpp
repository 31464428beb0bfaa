#include "cxThread.h"

cxThread::cxThread(wxThreadKind kind) : wxThread(kind)
{
}

cxThread::~cxThread() = default;

void cxThread::DiscardUnrunThread(cxThread* thread)
{
    // The toolkit's thread waits to be run; Delete wakes it with its cancel
    // flag set, so it skips Entry and, being detached, deletes the object.
    thread->Delete();
}
