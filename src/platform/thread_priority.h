#pragma once
// Background work that must not take the CPU from the frame: the calling thread yields to every
// thread of normal priority (Linux: the thread's own nice value). Does nothing where unsupported.
namespace engine {
void LowerThisThreadPriority();
}  // namespace engine
