#pragma once

// The host functions whose calls the stand-in tells apart, for its counts
// (the stand-in module) and its call log (the in-process host); the calls
// of every other host function share one kind.
enum HostCallKind {
  kCallGetWindowHandle,
  kCallGetCurrentObjectIndex,
  kCallGetObject,
  kCallGetVertexCount,
  kCallIsSelectVertex,
  kCallGetVertexArray,
  kCallSetVertex,
  kCallOtherHostFunction,
  kHostCallKindCount,
};
