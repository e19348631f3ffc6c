#include "store/InternalPointerPDC.h"

#include "store/MemoryManager.h"
#include "store/NewMemoryPool.h"

void InternalPointerPDC::WillWrite(void* field) {
    if (field) MemoryManager::Instance()->CurrentPool()->Touch(field);
}
