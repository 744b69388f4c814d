#include "colouring/PointQueue.h"

#include <new>

#include "shell/Startup.h"

// A node that cannot be had is offered to the out-of-memory handler, which may let the child
// free memory and retry.
static QUEUE_NODE* NewNode(int x, int y) {
    for (;;) {
        QUEUE_NODE* pNode = new (std::nothrow) QUEUE_NODE;
        if (pNode) {
            pNode->pNext = nullptr;
            pNode->x = x;
            pNode->y = y;
            return pNode;
        }
        if (!lpfnMemoryHandler || !lpfnMemoryHandler(sizeof(QUEUE_NODE))) return nullptr;
    }
}

POINT_QUEUE::POINT_QUEUE() : pHead(nullptr), pTail(nullptr), pWork(nullptr) {}

POINT_QUEUE::POINT_QUEUE(int x, int y) : pHead(nullptr), pTail(nullptr), pWork(nullptr) { Push(x, y); }

POINT_QUEUE::~POINT_QUEUE() { RemoveAll(); }

int POINT_QUEUE::Push(int x, int y) {
    QUEUE_NODE* pNode = NewNode(x, y);
    if (!pNode) return 0;
    pWork = pNode;
    if (!pHead && !pTail) {
        pHead = pTail = pNode;
    } else {
        pTail->pNext = pNode;
        pTail = pNode;
    }
    return 1;
}

void POINT_QUEUE::Pop() {
    if (!pHead) return;
    pWork = pHead;
    pHead = pHead->pNext;
    delete pWork;
    if (!pHead) pHead = pTail = pWork = nullptr;
}

void POINT_QUEUE::RemoveAll() {
    while (pHead) Pop();
    pHead = pTail = pWork = nullptr;
}
