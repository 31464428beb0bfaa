/*
 * Holds what one data channel owns: its name, its two worker threads, their signals and its
 * buffers. Release puts the record back to its unused state, and the destructor relies on it.
 */
#include "DataChannelRecord.h"

#include "Buffers.h"
#include "CSRepository.h"
#include "LLDataProcessing.h"
#include "USBDataManager.h"

#include <cstring>

CDataChannelRecord::~CDataChannelRecord()
{
    Release();
}

bool CDataChannelRecord::SetSensorName(const char* name)
{
    if (!name)
    {
        SensorName[0] = '\0';
        return false;
    }
    const size_t length = std::strlen(name);
    // One byte is kept for the terminator: a name of SensorNameSize - 1 characters fits whole, one
    // of SensorNameSize characters loses its last and the result is false.
    const size_t kept = length < SensorNameSize ? length : SensorNameSize - 1;
    std::memcpy(SensorName, name, kept);
    SensorName[kept] = '\0';
    return kept == length;
}

bool CDataChannelRecord::HasSensorName(const char* name) const
{
    return name && std::strcmp(SensorName, name) == 0;
}

void CDataChannelRecord::StopThreads()
{
    // The acquisition thread posts the processing thread's wake signal, so it
    // ends first; neither thread takes the manager's data-channel mutex.
    cxStopAndJoinWorker(AcquisitionThread);
    delete AcquisitionExitSignal;
    AcquisitionExitSignal = nullptr;
    cxStopAndJoinWorker(ProcessingThread);
    delete ProcessingExitSignal;
    ProcessingExitSignal = nullptr;
}

void CDataChannelRecord::Release()
{
    // Must come first, since the workers use the signals and buffers deleted below. Pointers are
    // nulled as they go, so a later Release does not delete twice.
    StopThreads();
    delete ProcessingWakeSignal;
    ProcessingWakeSignal = nullptr;
    delete RawBuffer;
    RawBuffer = nullptr;
    delete ProcessedBuffer;
    ProcessedBuffer = nullptr;
    CCSRepository* repository = CCSRepository::GetInstance();
    if (repository && RawBufferLock)
        repository->ReleaseLock(CS_CATEGORY_RAW_BUFFER, RawBufferLock);
    RawBufferLock = nullptr;
    ProcessedBufferLock = nullptr;
    Node = nullptr;
    Holds = CResultHolds();
    SensorHandle = 0;
    VisaSensor = false;
    SensorName[0] = '\0';
    Key = NoKey;
}
