// The save storage library; its classes live beside this file.
namespace trackway::storage_detail { int placeholder = 0; }
