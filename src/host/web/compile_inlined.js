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
    let instance, module;
    try {
      module = new WebAssembly.Module(bytes);
      instance = new WebAssembly.Instance(module, imports);
    } catch (reason) {
      // Older browsers compile only small programs on the page's thread and say so with a
      // RangeError: there the program is compiled in the background and starts after that.
      if (!(reason instanceof RangeError)) throw reason;
      WebAssembly.instantiate(bytes, imports)
        .then((result) => receive(result.instance, result.module), (failure) => abort(failure));
      return {};
    }
    receive(instance, module);
    return instance.exports;
  } catch (reason) {
    abort(reason);
  }
};
