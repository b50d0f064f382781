// Compiles the program inlined in the page from its own bytes, at once, instead of fetching it
// back from its data: address through the browser's network stack.
Module["instantiateWasm"] = (imports, receive) => {
  WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports)
    .then((result) => receive(result.instance, result.module), (reason) => abort(reason));
  return {};
};
