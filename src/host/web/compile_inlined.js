// Compiles the program inlined in the page from its own bytes and starts it at once, while the
// page is still being read, so that its first picture is ready for the browser's first frame:
// an asynchronous compile would let the program start only after the page's first layout and
// frame. Compiling a program of this size on the page's thread takes a few milliseconds.
Module["instantiateWasm"] = (imports, receive) => {
  try {
    // The browser's own decoder where it has one: a script loop takes some milliseconds more.
    const bytes = typeof Uint8Array.fromBase64 === "function"
      ? Uint8Array.fromBase64(wasmBinaryFile.slice(dataURIPrefix.length))
      : tryParseAsDataURI(wasmBinaryFile);
    const module = new WebAssembly.Module(bytes);
    const instance = new WebAssembly.Instance(module, imports);
    receive(instance, module);
    return instance.exports;
  } catch (reason) {
    abort(reason);
  }
};
