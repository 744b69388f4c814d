// The point queue's nodes, carved from blocks and recycled.
#include "colouring/PointQueue.h"

#include "page/Gmem.h"
#include "state/ProgramState.h"

// Nodes are carved from blocks of global memory and recycled through a free list: a whole-page
// fill queues some 300,000 points, and a heap call for each would cost more than the fill's own
// work. A block that cannot be had is offered to the out-of-memory handler through GmemAlloc,
// so the child may free memory and retry. When the last node is freed the blocks go back too,
// so nothing is held between one fill or wipe and the next.
#define NODES_PER_BLOCK 512

typedef struct tagNODE_BLOCK {
    struct tagNODE_BLOCK* pNextBlock;
    QUEUE_NODE aNodes[NODES_PER_BLOCK];
} NODE_BLOCK;

static NODE_BLOCK* pBlocks = nullptr;  // the newest first; nodes are carved from it
static int nCarved = 0;                // nodes of the newest block handed out so far
static QUEUE_NODE* pFreeNodes = nullptr;
static long nLiveNodes = 0;

// No node outlives a fill or a wipe; the pool is forgotten all the same, as a fresh start has it.
static void ResetPointQueueState(void) {
    pBlocks = nullptr;
    nCarved = 0;
    pFreeNodes = nullptr;
    nLiveNodes = 0;
}
static const int bPointQueueResetKept = KeepStateReset(ResetPointQueueState);

static QUEUE_NODE* NewNode(int x, int y) {
    QUEUE_NODE* pNode = pFreeNodes;
    if (pNode) {
        pFreeNodes = pNode->pNext;
    } else {
        if (!pBlocks || nCarved == NODES_PER_BLOCK) {
            NODE_BLOCK* pBlock = (NODE_BLOCK*)GmemAlloc(sizeof(NODE_BLOCK));
            if (!pBlock) return nullptr;
            pBlock->pNextBlock = pBlocks;
            pBlocks = pBlock;
            nCarved = 0;
        }
        pNode = &pBlocks->aNodes[nCarved++];
    }
    ++nLiveNodes;
    pNode->pNext = nullptr;
    pNode->x = x;
    pNode->y = y;
    return pNode;
}

static void FreeNode(QUEUE_NODE* pNode) {
    pNode->pNext = pFreeNodes;
    pFreeNodes = pNode;
    if (--nLiveNodes > 0) return;
    while (pBlocks) {
        NODE_BLOCK* pNext = pBlocks->pNextBlock;
        GmemFree(pBlocks);
        pBlocks = pNext;
    }
    pFreeNodes = nullptr;
    nCarved = 0;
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
    FreeNode(pWork);
    if (!pHead) pHead = pTail = pWork = nullptr;
}

void POINT_QUEUE::RemoveAll() {
    while (pHead) Pop();
    pHead = pTail = pWork = nullptr;
}
