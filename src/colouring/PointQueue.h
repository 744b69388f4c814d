// A first-in first-out queue of page points: the fill and the wipe grow breadth-first through
// it. Its nodes come from a pool of blocks shared by every queue (PointQueue.cpp).
#pragma once

struct QUEUE_NODE {
    QUEUE_NODE* pNext;
    int x;
    int y;
};

class POINT_QUEUE {
public:
    POINT_QUEUE();
    POINT_QUEUE(int x, int y);
    ~POINT_QUEUE();
    POINT_QUEUE(const POINT_QUEUE&) = delete;
    POINT_QUEUE& operator=(const POINT_QUEUE&) = delete;

    // 1 when the point was queued; 0 when no node could be had (the queue is unchanged).
    int Push(int x, int y);
    void Pop();
    void RemoveAll();

    QUEUE_NODE* pHead;
    QUEUE_NODE* pTail;
    QUEUE_NODE* pWork;
};
